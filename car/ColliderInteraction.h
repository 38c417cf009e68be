#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

namespace showroom {

// The touch-on-collider tests shared by the touch-driven components.
class ColliderInteraction {
 public:
  static constexpr const char* CLICKABLE_LAYER_NAME = "Clickable";
  // How far a tap reaches into the scene, world units.
  static constexpr float CLICKABLE_DISTANCE = 110.f;

  // Whether any current touch is over a UI element (the mouse pointer does not count).
  static bool PointerOverUI();
  // True when there is exactly one touch, it is off the UI, and its ray through the main camera
  // first meets, among the "Clickable" colliders, one on the object of any of `colliders`.
  static bool CheckTouchColission(const std::vector<Ref<Collider>>& colliders);
};

}  // namespace showroom
