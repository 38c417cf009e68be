#pragma once

#include "engine/core/Component.h"

namespace showroom {

// Tells the placement controllers, through ObjectPressed of the app controller, that a press
// which began on a "CarMovement" collider has been held for longer than `carPressTime`. Lifting
// the finger (or the system cancelling it), a second finger or the UI under a finger end it at
// once.
class CarPressed : public Component {
 public:
  static constexpr const char* CAR_MOVEMENT_LAYER_NAME = "CarMovement";

  float carPressTime = 0.5f;

  void Update() override;

  float CarPressTimer() const { return carPressTimer; }
  bool Pressed() const { return pressed; }

 private:
  float carPressTimer = 0.f;  // since the last press on the car began; grows every frame
  bool pressed = false;       // a press that began on the car is still held
};

}  // namespace showroom
