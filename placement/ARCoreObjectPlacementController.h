#pragma once
#include <vector>

#include "engine/ar/ARRaycastHit.h"
#include "engine/ar/ARRaycastManager.h"
#include "placement/ARObjectPlacementController.h"

namespace showroom {

// The AR controller of this build, the one the application controller looks up in AR mode: its
// points come from the AR ray-cast service on the same scene object, cast against trackables of
// every kind; the nearest hit on a found surface wins over planes extended to infinity
// (SurfaceHit).
class ARCoreObjectPlacementController : public ARObjectPlacementController {
 public:
  ARCoreObjectPlacementController() = default;
  // A copy finds its own service when it is created.
  ARCoreObjectPlacementController(const ARCoreObjectPlacementController& o) : ARObjectPlacementController(o) {}

  void Awake() override;
  bool GetARPoint(glm::vec3& targetPosition) override;

 private:
  Ref<ARRaycastManager> raycastManager;
  std::vector<ARRaycastHit> hitResults;
};

}  // namespace showroom
