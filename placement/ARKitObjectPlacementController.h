#pragma once
#include "placement/ARObjectPlacementController.h"

namespace showroom {

// The variant for the other mobile AR platform. Its ray cast reports no point, so with it the
// car is never placed and never dragged. A working variant would return, like the other one,
// the world position of the nearest surface hit under touch 0.
class ARKitObjectPlacementController : public ARObjectPlacementController {
 public:
  bool GetARPoint(glm::vec3& targetPosition) override;
};

}  // namespace showroom
