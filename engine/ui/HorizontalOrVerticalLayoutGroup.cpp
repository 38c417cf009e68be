/*
 * Works out how much room a row or column needs, then divides the room it really got among the
 * children. CalcAlongAxis has to run first for an axis, because SetChildrenAlongAxis reads the
 * stored totals to decide whether to shrink, grow or align. Both take each child's numbers from
 * GetChildSizes, so the totals match the sizes handed out as long as the children stay unchanged
 * in between. Along the stacking direction sizes add up; across it the largest child counts.
 */
#include "HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace showroom {

void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis, bool controlSize,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const {
  // An uncontrolled child counts with its current size as both minimum and preferred, so it can't
  // shrink.
  if (!controlSize) {
    min = child.sizeDelta()[axis];
    preferred = min;
    flexible = 0.f;
  } else {
    min = LayoutUtility::GetMinSize(child, axis);
    preferred = LayoutUtility::GetPreferredSize(child, axis);
    flexible = LayoutUtility::GetFlexibleSize(child, axis);
  }
  // A weight of at least 1 gives the child a share of leftover space even if it asked for none; a
  // larger weight is kept.
  if (forceExpand) flexible = std::max(flexible, 1.f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  float combinedPadding = float(axis == 0 ? padding.horizontal() : padding.vertical());
  bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
  bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0.f;
  // True across the stacking direction: axis 0 of a column or axis 1 of a row.
  bool alongOtherAxis = isVertical ^ (axis == 1);
  auto children = RectChildren();
  for (RectTransform* child : children) {
    float min, preferred, flexible;
    GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
    if (alongOtherAxis) {
      totalMin = std::max(min + combinedPadding, totalMin);
      totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
      totalFlexible = std::max(flexible, totalFlexible);
    } else {
      totalMin += min + spacing;
      totalPreferred += preferred + spacing;
      totalFlexible += flexible;
    }
  }
  // The loop added a gap after each child, but n children have n - 1 gaps. Without children there
  // is no gap to take back.
  if (!alongOtherAxis && !children.empty()) {
    totalMin -= spacing;
    totalPreferred -= spacing;
  }
  totalPreferred = std::max(totalMin, totalPreferred);
  SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  float size = rt->rect().size()[axis];
  bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
  bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float alignmentOnAxis = AnchorFraction(childAlignment, axis);
  bool alongOtherAxis = isVertical ^ (axis == 1);
  float axisPadding = float(axis == 0 ? padding.horizontal() : padding.vertical());
  auto children = RectChildren();
  if (alongOtherAxis) {
    float innerSize = size - axisPadding;
    for (RectTransform* child : children) {
      float min, preferred, flexible;
      GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
      // A flexible child may fill the inner size, another stops at its preferred size. With inner
      // size 100, minimum 20 and preferred 60 the result is 60, or 100 when flexible.
      float required = std::clamp(innerSize, min, flexible > 0.f ? size : preferred);
      float start = GetStartOffset(axis, required);
      if (controlSize) {
        SetChildAlongAxis(*child, axis, start, required);
      } else {
        float offsetInCell = (required - child->sizeDelta()[axis]) * alignmentOnAxis;
        SetChildAlongAxis(*child, axis, start + offsetInCell);
      }
    }
    return;
  }
  float pos = float(axis == 0 ? padding.left : padding.top);
  float itemFlexibleMultiplier = 0.f;
  float surplus = size - totalPreferred_[axis];
  if (surplus > 0.f) {
    // GetStartOffset adds the padding itself, so it is taken out here. Without flexible children
    // the block is aligned as a whole; otherwise the surplus is split by weight: 60 left over and
    // a total weight of 3 give 20 per unit.
    if (totalFlexible_[axis] == 0.f) pos = GetStartOffset(axis, totalPreferred_[axis] - axisPadding);
    else itemFlexibleMultiplier = surplus / totalFlexible_[axis];
  }
  float minMaxLerp = 0.f;
  // Equal totals would divide by zero. In between, children move from minimum to preferred by the
  // same fraction: totals 100 and 200 with size 150 give 0.5, so a child ranging from 20 to 60
  // gets 40.
  if (totalMin_[axis] != totalPreferred_[axis])
    minMaxLerp = std::clamp((size - totalMin_[axis]) / (totalPreferred_[axis] - totalMin_[axis]), 0.f, 1.f);
  for (RectTransform* child : children) {
    float min, preferred, flexible;
    GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
    float childSize = min + (preferred - min) * minMaxLerp + flexible * itemFlexibleMultiplier;
    if (controlSize) {
      SetChildAlongAxis(*child, axis, pos, childSize);
    } else {
      // The child keeps its own size and is aligned inside its cell. The position then advances by
      // the cell, so neighbours stay evenly placed whatever the child's size.
      float offsetInCell = (childSize - child->sizeDelta()[axis]) * alignmentOnAxis;
      SetChildAlongAxis(*child, axis, pos + offsetInCell);
    }
    pos += childSize + spacing;
  }
}

}  // namespace showroom
