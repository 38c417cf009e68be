#pragma once

namespace showroom {

// The viewer cameras, their view record and the facing components. Idempotent; part of
// RegisterSystemTypes.
void RegisterCameraTypes();

}  // namespace showroom
