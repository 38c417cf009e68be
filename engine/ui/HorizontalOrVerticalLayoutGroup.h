/*
 * Holds the settings and the sizing and placing steps that row and column groups share, with the
 * direction passed in as isVertical.
 */
#pragma once
#include "engine/ui/LayoutGroup.h"

namespace showroom {

// Children in one row or column, `spacing` apart, inside `padding`.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0.f;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  // When off, a child keeps its sizeDelta on that axis and is only moved.
  bool childControlWidth = true;
  bool childControlHeight = true;

 protected:
  void CalcAlongAxis(int axis, bool isVertical);
  void SetChildrenAlongAxis(int axis, bool isVertical);

 private:
  void GetChildSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand, float& min,
                     float& preferred, float& flexible) const;
};

}  // namespace showroom
