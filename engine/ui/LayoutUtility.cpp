/*
 * Reduces what the components of one object report to a single size per axis for the layout
 * groups. The minimum, preferred and flexible queries share one selection rule and differ in the
 * getter they pass. Results are never negative: such answers are dropped and the fallback is 0.
 */
#include "LayoutUtility.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace showroom {

namespace {
// Priority beats size, and size decides among equals: 50 and 80 at priority 0 give 80, but adding
// 30 at priority 1 gives 30.
template <typename F> float Combined(const RectTransform& rt, F&& get) {
  float best = 0.f;
  int bestPriority = -1000000;
  if (!rt.gameObject()) return 0.f;
  for (auto& c : rt.gameObject()->components()) {
    if (!c->IsEnabled()) continue;
    auto* e = dynamic_cast<const ILayoutElement*>(c.get());
    if (!e) continue;
    float v = get(*e);
    // Dropped before priorities are compared, so a high-priority element without an opinion
    // doesn't hide a lower one's value.
    if (v < 0.f) continue;
    int p = e->layoutPriority();
    if (p > bestPriority) {
      bestPriority = p;
      best = v;
    } else if (p == bestPriority) {
      best = std::max(best, v);
    }
  }
  return best;
}
}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rt, int axis) {
  return axis == 0 ? Combined(rt, [](const ILayoutElement& e) { return e.minWidth(); })
                   : Combined(rt, [](const ILayoutElement& e) { return e.minHeight(); });
}

float LayoutUtility::GetPreferredSize(const RectTransform& rt, int axis) {
  float pref = axis == 0 ? Combined(rt, [](const ILayoutElement& e) { return e.preferredWidth(); })
                         : Combined(rt, [](const ILayoutElement& e) { return e.preferredHeight(); });
  // The two sizes may come from different components, so preferred is raised to the minimum: 40
  // with a minimum of 60 gives 60.
  return std::max(pref, GetMinSize(rt, axis));
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rt, int axis) {
  return axis == 0 ? Combined(rt, [](const ILayoutElement& e) { return e.flexibleWidth(); })
                   : Combined(rt, [](const ILayoutElement& e) { return e.flexibleHeight(); });
}

bool LayoutUtility::TakesPartInLayout(const RectTransform& rt) {
  SceneObject* o = rt.gameObject();
  if (!o || !o->activeInHierarchy()) return false;
  // One enabled element that opts out is enough, whatever its priority.
  for (auto* le : o->GetComponents<LayoutElement>())
    if (le->IsEnabled() && le->ignoreLayout) return false;
  return true;
}

}  // namespace showroom
