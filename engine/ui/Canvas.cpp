/*
 * Sizes and places canvases for a given screen and tells which camera sees them.
 * UpdateRootTransform stores the scale that scaleFactor() returns, so it has to run again after
 * the screen, the scaler or the camera changes. EventCamera supplies the camera both for the
 * camera-mode layout and for the projection in WorldToScreen, which keeps the two in agreement.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace showroom {

// Although const, this can change the object: one whose transform is not a RectTransform gets one
// added.
RectTransform* Canvas::rectTransform() const {
  if (!gameObject()) return nullptr;
  if (auto* rt = dynamic_cast<RectTransform*>(gameObject()->transform())) return rt;
  return gameObject()->AddComponent<RectTransform>();
}

bool Canvas::isRootCanvas() const {
  SceneObject* p = gameObject() ? gameObject()->parent() : nullptr;
  // Disabled canvases further up do not count, so switching off an outer canvas can turn a nested
  // one into a root.
  for (; p; p = p->parent())
    for (auto* c : p->GetComponents<Canvas>())
      if (c->IsEnabled()) return false;
  return true;
}

Camera* Canvas::EventCamera() const {
  if (renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
  if (Camera* c = worldCamera.Get()) return c;
  return scene() ? Camera::MainOf(*scene()) : Camera::main();
}

void Canvas::UpdateRootTransform(glm::vec2 screen) {
  RectTransform* rt = rectTransform();
  if (!rt || renderMode == RenderMode::WorldSpace) {
    scaleFactor_ = 1.f;
    return;
  }
  auto* scaler = GetComponent<CanvasScaler>();
  scaleFactor_ = scaler && scaler->IsEnabled() ? scaler->ScaleFor(screen) : 1.f;
  glm::vec2 size = screen / scaleFactor_;
  // Anchors collapsed to one point make sizeDelta the canvas size itself, and the centred pivot
  // lets pos be the middle of the screen.
  if (rt->anchorMin() != glm::vec2(0.f) || rt->anchorMax() != glm::vec2(0.f)) rt->SetAnchors({0, 0}, {0, 0});
  if (rt->pivot() != glm::vec2(0.5f)) rt->SetPivot(glm::vec2(0.5f));
  if (rt->sizeDelta() != size) rt->SetSizeDelta(size);
  glm::vec3 scale(scaleFactor_, scaleFactor_, 1.f);
  glm::vec3 pos(screen * 0.5f, 0.f);
  glm::quat rot(1, 0, 0, 0);
  if (renderMode == RenderMode::ScreenSpaceCamera) {
    if (Camera* cam = EventCamera()) {
      // The view's height at the plane over the canvas height gives world units per canvas unit.
      const Transform* ct = cam->transform();
      // With a 60 degree field of view and a distance of 100 the height is about 115.5, so a
      // canvas 1440 units high gets a k of about 0.08.
      float height = 2.f * planeDistance * std::tan(glm::radians(cam->fieldOfView) * 0.5f);
      float k = size.y > 0.f ? height / size.y : 1.f;
      scale = glm::vec3(k);
      pos = ct->position() + ct->forward() * planeDistance;
      rot = ct->rotation();
    }
  }
  if (rt->localScale() != scale) rt->SetLocalScale(scale);
  if (rt->position() != pos) rt->SetPosition(pos);
  if (rt->rotation() != rot) rt->SetRotation(rot);
}

std::vector<Canvas*> Canvas::RootCanvases(const Scene& scene) {
  std::vector<Canvas*> out;
  scene.ForEachObject(false, [&](SceneObject& o) {
    for (auto* c : o.GetComponents<Canvas>())
      if (c->IsActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
  });
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

glm::vec2 Canvas::WorldToScreen(const glm::vec3& world) const {
  if (Camera* cam = EventCamera()) return glm::vec2(cam->WorldToScreenPoint(world));
  return glm::vec2(world);
}

}  // namespace showroom
