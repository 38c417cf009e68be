#pragma once

namespace showroom {

// Where content sits inside a rectangle: rows upper/middle/lower, columns left/center/right.
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};

// 0, 0.5 or 1 along x (left to right) or y (upper to lower) for an anchor.
inline float AnchorFraction(TextAnchor a, int axis) {
  int v = static_cast<int>(a);
  return axis == 0 ? float(v % 3) * 0.5f : float(v / 3) * 0.5f;
}

}  // namespace showroom
