/*
 * Lays out a tree of objects in two walks per axis. CalcInputs visits children before their
 * parent, so a group can add up fresh numbers, and SetLayout visits the parent first, so a child
 * divides a rectangle that is already settled. An inactive object cuts off its whole subtree in
 * both walks.
 */
#include "LayoutRebuilder.h"

#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/ILayoutController.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace showroom {

namespace {

void CalcInputs(SceneObject& o, int axis) {
  if (!o.activeInHierarchy()) return;
  for (auto& c : o.children()) CalcInputs(*c, axis);
  for (auto& c : o.components()) {
    if (!c->IsEnabled()) continue;
    if (auto* e = dynamic_cast<ILayoutElement*>(c.get())) {
      if (axis == 0) e->CalculateLayoutInputHorizontal();
      else e->CalculateLayoutInputVertical();
    }
  }
}

// Controllers of one object: size fitters first, then the first live layout group (a group
// removed with a deferred destroy still arranges its children until the end of the frame).
std::vector<ILayoutController*> Controllers(SceneObject& o) {
  std::vector<ILayoutController*> self, others;
  bool haveGroup = false;
  for (auto& c : o.components()) {
    if (!c->IsEnabled() || !c->IsAlive()) continue;
    auto* lc = dynamic_cast<ILayoutController*>(c.get());
    if (!lc) continue;
    // A fitter changes the object's own rectangle, and a group divides that rectangle among the
    // children, so the group would work with a stale size if it ran first.
    if (lc->ControlsSelf()) self.push_back(lc);
    else if (dynamic_cast<LayoutGroup*>(c.get())) {
      // A second live group is left out, since both would place the same children.
      if (!haveGroup) others.push_back(lc);
      haveGroup = true;
    } else {
      others.push_back(lc);
    }
  }
  self.insert(self.end(), others.begin(), others.end());
  return self;
}

void SetLayout(SceneObject& o, int axis) {
  if (!o.activeInHierarchy()) return;
  // An object without a RectTransform has no layout of its own, but the walk still goes on to its
  // children.
  if (dynamic_cast<RectTransform*>(o.transform()))
    for (auto* lc : Controllers(o)) {
      if (axis == 0) lc->SetLayoutHorizontal();
      else lc->SetLayoutVertical();
    }
  for (auto& c : o.children()) SetLayout(*c, axis);
}

}  // namespace

void LayoutRebuilder::Rebuild(RectTransform& root) {
  SceneObject* o = root.gameObject();
  if (!o) return;
  // The flag is static and so covers every rectangle touched by both passes. It is switched off
  // again before the single SyncPose on the root.
  RectTransform::SetDeferChildSync(true);
  for (int axis = 0; axis < 2; ++axis) {
    CalcInputs(*o, axis);
    SetLayout(*o, axis);
  }
  RectTransform::SetDeferChildSync(false);
  root.SyncPose(true);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rt) {
  if (!rt) return;
  // Sizes flow up through layout groups and fitters: start at the outermost one above.
  RectTransform* root = rt;
  for (RectTransform* p = rt->parentRect(); p; p = p->parentRect()) {
    SceneObject* po = p->gameObject();
    // The climb ends at the first ancestor with neither component, even if another group sits
    // higher up: for group, plain object, group, rt, the inner group becomes the root.
    if (!po || (!po->GetComponent<LayoutGroup>() && !po->GetComponent<ContentSizeFitter>())) break;
    root = p;
  }
  Rebuild(*root);
}

void LayoutRebuilder::RebuildScene(const Scene& scene, glm::vec2 screenSize) {
  for (Canvas* c : Canvas::RootCanvases(scene)) {
    // The root rectangle has to be sized before the rebuild, because the sizes below it are worked
    // out from it.
    c->UpdateRootTransform(screenSize);
    if (RectTransform* rt = c->rectTransform()) Rebuild(*rt);
  }
}

}  // namespace showroom
