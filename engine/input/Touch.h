#pragma once

#include <glm/vec2.hpp>

#include "engine/input/TouchPhase.h"

namespace showroom {

// One entry of the current touch list. Positions are screen pixels, x right, y up,
// origin bottom-left.
struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};
  glm::vec2 deltaPosition{0.0f};  // change since the previous frame; zero in Began
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace showroom
