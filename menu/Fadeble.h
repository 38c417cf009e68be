#pragma once
#include <cmath>

namespace showroom {

// The visibility clamp the fadeable components share: values within `min` of invisible snap to
// 0, values at or above `max` snap to 1, a value that is not a number reads as invisible.
inline float FadeClamp(float value, float min, float max) {
  if (std::isnan(value)) return 0.f;
  if (value <= min) return 0.f;
  if (value >= max) return 1.f;
  return value;
}

// Below this an element is treated as invisible and stops catching taps.
inline constexpr float FADE_TAP_THRESHOLD = 0.001f;

}  // namespace showroom
