/*
 * Turns a screen size into one scale factor, falling back to 1 for sizes or factors that are not
 * positive.
 */
#include "CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace showroom {

float CanvasScaler::ScaleFor(glm::vec2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0.f ? scaleFactor : 1.f;
  if (referenceResolution.x <= 0.f || referenceResolution.y <= 0.f || screen.x <= 0.f || screen.y <= 0.f)
    return 1.f;
  float m = std::clamp(matchWidthOrHeight, 0.f, 1.f);
  float lw = std::log2(screen.x / referenceResolution.x);
  float lh = std::log2(screen.y / referenceResolution.y);
  // A 5120x1440 screen against 2560x1440 with a match of 0.5 gives 2^0.5, about 1.41.
  return std::pow(2.f, lw + (lh - lw) * m);
}

}  // namespace showroom
