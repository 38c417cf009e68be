#pragma once

namespace showroom {

// The placement components beyond the plain controller, for scene files. Needs the plain
// controller registered first (the AR controllers build on it).
void RegisterPlacementTypes();

}  // namespace showroom
