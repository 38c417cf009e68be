#pragma once

#include <vector>

#include "engine/input/InputEvent.h"

namespace showroom {

// The raw events of one frame, in the order they happened.
struct InputFrame {
  int frameIndex = 0;
  std::vector<InputEvent> events;
};

}  // namespace showroom
