#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace showroom {

// Scales a screen-space canvas so that layouts made for a reference resolution fit any screen.
class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  static constexpr float REFERENCE_WIDTH = 2560.f;
  static constexpr float REFERENCE_HEIGHT = 1440.f;

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  float scaleFactor = 1.f;  // ConstantPixelSize
  glm::vec2 referenceResolution{REFERENCE_WIDTH, REFERENCE_HEIGHT};
  // 0 matches the width, 1 the height, in between blends them (logarithmically).
  float matchWidthOrHeight = 0.f;

  // Canvas units per screen pixel's inverse: screen pixels per canvas unit.
  float ScaleFor(glm::vec2 screenSize) const;
};

}  // namespace showroom
