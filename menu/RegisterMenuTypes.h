#pragma once

namespace showroom {

// The configuration menu's components (scroll views, snapping lists, fading, button groups,
// level builder, chrome), for scene files. Idempotent; part of RegisterSystemTypes.
void RegisterMenuTypes();

}  // namespace showroom
