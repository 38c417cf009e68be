/*
 * Answers every touch with no point and leaves the output at the origin.
 */
#include "placement/ARKitObjectPlacementController.h"

namespace showroom {

bool ARKitObjectPlacementController::GetARPoint(glm::vec3& targetPosition) {
  targetPosition = glm::vec3(0.f);
  return false;
}

}  // namespace showroom
