#include "Canvas.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace showroom {

RectTransform* Canvas::rectTransform() const {
  if (!gameObject()) return nullptr;
  if (auto* rt = dynamic_cast<RectTransform*>(gameObject()->transform())) return rt;
  return gameObject()->AddComponent<RectTransform>();
}

bool Canvas::isRootCanvas() const {
  SceneObject* p = gameObject() ? gameObject()->parent() : nullptr;
  for (; p; p = p->parent())
    for (auto* c : p->GetComponents<Canvas>())
      if (c->IsEnabled()) return false;
  return true;
}

Camera* Canvas::EventCamera() const {
  if (renderMode != RenderMode::WorldSpace) return nullptr;
  if (Camera* c = worldCamera.Get()) return c;
  return scene() ? Camera::MainOf(*scene()) : Camera::main();
}

void Canvas::UpdateRootTransform(glm::vec2 screen) {
  RectTransform* rt = rectTransform();
  if (!rt || renderMode != RenderMode::ScreenSpaceOverlay) {
    scaleFactor_ = 1.f;
    return;
  }
  auto* scaler = GetComponent<CanvasScaler>();
  scaleFactor_ = scaler && scaler->IsEnabled() ? scaler->ScaleFor(screen) : 1.f;
  glm::vec2 size = screen / scaleFactor_;
  if (rt->anchorMin() != glm::vec2(0.f) || rt->anchorMax() != glm::vec2(0.f)) rt->SetAnchors({0, 0}, {0, 0});
  if (rt->pivot() != glm::vec2(0.5f)) rt->SetPivot(glm::vec2(0.5f));
  if (rt->sizeDelta() != size) rt->SetSizeDelta(size);
  glm::vec3 scale(scaleFactor_, scaleFactor_, 1.f);
  if (rt->localScale() != scale) rt->SetLocalScale(scale);
  glm::vec3 pos(screen * 0.5f, 0.f);
  if (rt->position() != pos) rt->SetPosition(pos);
  if (rt->rotation() != glm::quat(1, 0, 0, 0)) rt->SetRotation(glm::quat(1, 0, 0, 0));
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
  if (renderMode == RenderMode::WorldSpace)
    if (Camera* cam = EventCamera()) return glm::vec2(cam->WorldToScreenPoint(world));
  return glm::vec2(world);
}

}  // namespace showroom
