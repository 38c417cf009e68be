#pragma once

#include "engine/core/Component.h"

namespace showroom {

// On a canvas drawn in front of a camera: before the first frame, unit local scale and a world
// depth of 90 (x and y kept).
class UIScreenspaceCameraFix : public Component {
 public:
  static constexpr float DEPTH = 90.f;
  void Start() override;
};

}  // namespace showroom
