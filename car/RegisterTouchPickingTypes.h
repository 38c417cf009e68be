#pragma once

namespace showroom {

// Registers the touch-picking components (and the collider types they use) for scene files.
void RegisterTouchPickingTypes();

}  // namespace showroom
