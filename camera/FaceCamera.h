#pragma once

#include "engine/core/Component.h"

namespace showroom {

// Turns its object to face away from the main camera (a front modelled toward -z is seen) and
// scales it with the camera distance, so it keeps one size on screen.
class FaceCamera : public Component {
 public:
  // Camera distance at which the object has scale 1.
  static constexpr float REFERENCE_SCALE_DISTANCE = 1.5f;

  void Update() override;
};

}  // namespace showroom
