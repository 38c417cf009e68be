/*
 * Finds the world point under touch 0 with the ray-cast service cached in Awake. Every failure
 * returns false and leaves the output at the origin.
 */
#include "placement/ARCoreObjectPlacementController.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "placement/SurfaceHit.h"

namespace showroom {

void ARCoreObjectPlacementController::Awake() { raycastManager = gameObject()->GetComponent<ARRaycastManager>(); }

bool ARCoreObjectPlacementController::GetARPoint(glm::vec3& targetPosition) {
  targetPosition = glm::vec3(0.f);
  // Its callers have already required exactly one touch.
  if (!raycastManager) return false;
  if (!raycastManager->Raycast(Input::Current().GetTouch(0).position, hitResults, TrackableType::All)) return false;
  const ARRaycastHit* hit = SurfaceHit(hitResults);
  // Null only for an empty hit list, since SurfaceHit falls back to the first hit.
  if (!hit) return false;
  targetPosition = hit->pose.position;
  return true;
}

}  // namespace showroom
