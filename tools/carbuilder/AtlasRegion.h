#pragma once

namespace showroom {

// Which part of the light-map atlas a primitive's UV1 charts are packed into.
enum class AtlasRegion { NEUTRAL, BODY, DOOR, INTERIOR, SEATS };

}  // namespace showroom
