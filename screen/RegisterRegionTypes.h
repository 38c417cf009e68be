#pragma once

namespace showroom {

// The region texts and marks, for scene files. Idempotent; part of RegisterSystemTypes.
void RegisterRegionTypes();

}  // namespace showroom
