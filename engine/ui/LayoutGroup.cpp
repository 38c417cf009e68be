/*
 * Gives layout groups their common steps: choosing the children to arrange, storing totals per
 * axis, and turning padding and alignment into positions. The stored totals are also what the size
 * getters report, so they have to be set for an axis before a parent group asks. Axis 0 is
 * horizontal and 1 is vertical throughout.
 */
#include "LayoutGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace showroom {

RectTransform* LayoutGroup::rectTransform() const {
  return gameObject() ? dynamic_cast<RectTransform*>(gameObject()->transform()) : nullptr;
}

std::vector<RectTransform*> LayoutGroup::RectChildren() const {
  std::vector<RectTransform*> out;
  RectTransform* rt = rectTransform();
  if (!rt) return out;
  for (int i = 0; i < rt->childCount(); ++i)
    if (auto* c = dynamic_cast<RectTransform*>(rt->GetChild(i)); c && LayoutUtility::TakesPartInLayout(*c))
      out.push_back(c);
  return out;
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
  totalMin_[axis] = min;
  totalPreferred_[axis] = preferred;
  totalFlexible_[axis] = flexible;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
  RectTransform* rt = rectTransform();
  float required = requiredSpaceWithoutPadding + float(axis == 0 ? padding.horizontal() : padding.vertical());
  float available = rt ? rt->rect().size()[axis] : 0.f;
  // Negative when the children overflow, which pushes a centred block out on both sides. Size 200,
  // padding 10 on each side and 100 required leave 80, so a fraction of 0.5 starts at 10 + 40 =
  // 50.
  float surplus = available - required;
  return float(axis == 0 ? padding.left : padding.top) + surplus * AnchorFraction(childAlignment, axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) const {
  SetChildAlongAxis(child, axis, pos, child.sizeDelta()[axis]);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) const {
  child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

}  // namespace showroom
