#pragma once

namespace showroom {

class RectTransform;

// Combined sizes that the layout elements on one object report (0 when none has an opinion).
class LayoutUtility {
 public:
  static float GetMinSize(const RectTransform& rt, int axis);
  static float GetPreferredSize(const RectTransform& rt, int axis);  // never below the minimum
  static float GetFlexibleSize(const RectTransform& rt, int axis);
  // Children that a layout group arranges (active, not ignoring layout).
  static bool TakesPartInLayout(const RectTransform& rt);
};

}  // namespace showroom
