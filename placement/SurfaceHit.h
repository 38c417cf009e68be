#pragma once
#include <vector>

#include "engine/ar/ARRaycastHit.h"

namespace showroom {

// The hit the placement takes from a cast over every kind of trackable (hits nearest first):
// the nearest one on a found surface, a plane's polygon or bounds or a feature point, and only
// when there is none the nearest hit on a plane's extension to infinity. Taken plainly by
// distance, a table top's extension would lie nearer than the floor under every finger and lift
// the car off the floor. Null when there are no hits.
inline const ARRaycastHit* SurfaceHit(const std::vector<ARRaycastHit>& hits) {
  for (const ARRaycastHit& h : hits)
    if (h.hitType != TrackableType::PlaneWithinInfinity) return &h;
  return hits.empty() ? nullptr : &hits.front();
}

}  // namespace showroom
