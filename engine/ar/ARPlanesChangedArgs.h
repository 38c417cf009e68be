#pragma once
#include <vector>

#include "ARPlane.h"

namespace showroom {

// What changed among the tracked planes since the last notification. A plane appears in
// `added` once, then in `updated` whenever it changes, and last in `removed`.
struct ARPlanesChangedArgs {
  std::vector<ARPlane> added;
  std::vector<ARPlane> updated;
  std::vector<ARPlane> removed;
};

}  // namespace showroom
