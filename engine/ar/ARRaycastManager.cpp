#include "ARRaycastManager.h"

#include "ARRaycast.h"
#include "ARSession.h"
#include "engine/render/Screen.h"

namespace showroom {

namespace {
constexpr float DEFAULT_FOV_DEG = 60.f;  // a provider that does not know its lens
}

Ray ARRaycastManager::ScreenPointToRay(glm::vec2 screenPoint) {
  ARProvider& provider = ARSession::Provider();
  float fov = provider.Intrinsics().VerticalFovDeg();
  if (fov <= 0.f) fov = DEFAULT_FOV_DEG;
  return ARScreenPointToRay(provider.CameraPose(), fov, glm::vec2(Screen::width, Screen::height), screenPoint);
}

bool ARRaycastManager::Raycast(glm::vec2 screenPoint, std::vector<ARRaycastHit>& hits, TrackableType mask) const {
  return Raycast(ScreenPointToRay(screenPoint), hits, mask);
}

bool ARRaycastManager::Raycast(const Ray& ray, std::vector<ARRaycastHit>& hits, TrackableType mask) const {
  hits.clear();
  if (!ARSession::IsTracking()) return false;
  ARSession::AdvanceFrame();  // a cast early in the frame sees this frame's world
  ARSession::Provider().Raycast(ray, mask, hits);
  return !hits.empty();
}

}  // namespace showroom
