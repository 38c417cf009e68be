#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "ARRaycastHit.h"
#include "TrackableType.h"
#include "engine/core/Component.h"
#include "engine/render/Ray.h"

namespace showroom {

// The AR ray-cast service, a component of the AR rig. Casts from a screen point (pixels,
// origin bottom-left, y up) through the device camera against the provider's trackables.
class ARRaycastManager : public Component {
 public:
  // Clears `hits` and fills it nearest first with the hits of the kinds in `mask`; true when
  // there is at least one. Nothing is hit while the session is not tracking.
  bool Raycast(glm::vec2 screenPoint, std::vector<ARRaycastHit>& hits, TrackableType mask = TrackableType::All) const;
  // The same from a world ray.
  bool Raycast(const Ray& ray, std::vector<ARRaycastHit>& hits, TrackableType mask = TrackableType::All) const;
  // The ray from the device camera through a screen point, as the AR camera sees it.
  static Ray ScreenPointToRay(glm::vec2 screenPoint);
};

}  // namespace showroom
