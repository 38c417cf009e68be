/*
 * Finds which graphics of one canvas lie under a screen point. Raycast first works out whether
 * groups above the canvas block hits, then Walk goes down the hierarchy depth first, carrying that
 * state and a stack of clipping rectangles. Each candidate is tested by meeting the pointer's ray
 * with the plane of its rectangle. The hits are sorted front to back and appended to the caller's
 * list.
 */
#include "GraphicRaycaster.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace showroom {

Canvas* GraphicRaycaster::canvas() const { return GetComponent<Canvas>(); }

// Moves the ray into the rectangle's own space, where its plane is z = 0. `local` and `distance`
// are written only on success; it fails without a camera for a world canvas, or when the ray runs
// parallel to the plane.
bool GraphicRaycaster::ScreenPointToLocalPointInRectangle(const RectTransform& rt, glm::vec2 p, const Canvas* canvas,
                                                          glm::vec2& local, float* distance) {
  // Screen space: a line straight into the screen, hitting elements at any depth.
  glm::vec3 origin(p, 0.f), dir(0.f, 0.f, 1.f);
  bool world = false;
  glm::vec3 eye = origin;  // distances count from the camera itself, not its near plane
  if (canvas && canvas->InWorld()) {
    Camera* cam = canvas->EventCamera();
    if (!cam) return false;
    Ray ray = cam->ScreenPointToRay(p);
    origin = ray.origin;
    dir = ray.direction;
    world = true;
    eye = cam->transform()->position();
  }
  glm::mat4 inv = rt.worldToLocalMatrix();
  glm::vec3 o = glm::vec3(inv * glm::vec4(origin, 1.f));
  glm::vec3 d = glm::vec3(inv * glm::vec4(dir, 0.f));
  if (std::abs(d.z) < 1e-9f) return false;
  // Solves o.z + t * d.z = 0: a start at z = 6 with d.z = -2 gives t = 3.
  float t = -o.z / d.z;
  // A world ray must not hit what lies behind its origin; the screen-space line counts both ways.
  if (world && t < 0.f) return false;
  glm::vec3 hit = o + d * t;
  local = glm::vec2(hit);
  if (distance) *distance = glm::length(rt.TransformPoint(hit) - eye);
  return true;
}

bool GraphicRaycaster::RectangleContainsScreenPoint(const RectTransform& rt, glm::vec2 p, const Canvas* canvas) {
  glm::vec2 local;
  return ScreenPointToLocalPointInRectangle(rt, p, canvas, local) && rt.rect().Contains(local);
}

namespace {

struct Walk {
  const Canvas* canvas;
  glm::vec2 point;
  std::vector<const RectTransform*> masks;
  std::vector<RaycastResult>* results;
  const GraphicRaycaster* module;
  int depth = 0;
  int sortingOrder = 0;

  void Visit(const SceneObject& o, bool blocked) {
    if (!o.activeInHierarchy()) return;
    for (auto* g : o.GetComponents<CanvasGroup>())
      if (g->IsEnabled()) {
        // The reset comes first, so a group that ignores its parents can still block by its own
        // setting.
        if (g->ignoreParentGroups) blocked = false;
        if (!g->blocksRaycasts) blocked = true;
      }
    bool masked = false;
    auto* rt = dynamic_cast<const RectTransform*>(o.transform());
    for (auto* m : o.GetComponents<RectMask2D>())
      if (m->IsEnabled() && rt) masked = true;
    if (masked) masks.push_back(rt);
    for (auto* g : o.GetComponents<Graphic>()) {
      if (!g->IsEnabled()) continue;
      // Counted before the tests below, so the number reflects the place among all enabled
      // graphics visited, hit or not.
      int d = depth++;
      if (blocked || !g->raycastTarget || !rt) continue;
      glm::vec2 local;
      float dist = 0.f;
      if (!GraphicRaycaster::ScreenPointToLocalPointInRectangle(*rt, point, canvas, local, &dist)) continue;
      if (!rt->rect().Contains(local)) continue;
      bool clipped = false;
      // The stack includes this object's own mask, and the point must lie inside every one.
      for (auto* m : masks)
        if (!GraphicRaycaster::RectangleContainsScreenPoint(*m, point, canvas)) clipped = true;
      if (clipped) continue;
      RaycastResult r;
      r.gameObject = Ref<SceneObject>(const_cast<SceneObject*>(&o));
      r.module = Ref<GraphicRaycaster>(const_cast<GraphicRaycaster*>(module));
      r.depth = d;
      r.sortingOrder = sortingOrder;
      r.screenPosition = point;
      r.distance = canvas->InWorld() ? dist : 0.f;
      r.worldPosition = rt->TransformPoint(glm::vec3(local, 0.f));
      results->push_back(r);
    }
    for (auto& c : o.children()) Visit(*c, blocked);
    if (masked) masks.pop_back();
  }
};

}  // namespace

void GraphicRaycaster::Raycast(glm::vec2 screenPoint, std::vector<RaycastResult>& results) const {
  const Canvas* c = canvas();
  if (!c || !gameObject()) return;
  std::vector<RaycastResult> hits;
  Walk w{c, screenPoint, {}, &hits, this};
  w.sortingOrder = c->sortingOrder;
  // Groups above the canvas count too.
  bool blocked = false;
  std::vector<const SceneObject*> ancestors;
  for (const SceneObject* p = gameObject()->parent(); p; p = p->parent()) ancestors.push_back(p);
  // From the root down, because a group that ignores its parents cancels only what was set above
  // it.
  for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it)
    for (auto* g : (*it)->GetComponents<CanvasGroup>())
      if (g->IsEnabled()) {
        if (g->ignoreParentGroups) blocked = false;
        if (!g->blocksRaycasts) blocked = true;
      }
  w.Visit(*gameObject(), blocked);
  // Later visited means drawn in front: depths 0, 3, 5 become 5, 3, 0.
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastResult& a, const RaycastResult& b) { return a.depth > b.depth; });
  results.insert(results.end(), hits.begin(), hits.end());
}

}  // namespace showroom
