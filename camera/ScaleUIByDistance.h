#pragma once

#include "engine/core/Component.h"

namespace showroom {

class RectTransform;

// Scales a world-space UI element with the square root of its distance from the main camera:
// with the default factor, scale 1 at 10 units and 2 at 40.
class ScaleUIByDistance : public Component {
 public:
  float scaleFactor = 0.1f;

  void Awake() override;
  void Update() override;

 private:
  Ref<RectTransform> rectTransform;
};

}  // namespace showroom
