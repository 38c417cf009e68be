#pragma once

namespace showroom {

// Registers the collider components for scene files (and the render types they refer to).
void RegisterPhysicsTypes();

}  // namespace showroom
