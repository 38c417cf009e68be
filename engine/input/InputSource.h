#pragma once

#include <vector>

#include "engine/input/InputEvent.h"

namespace showroom {

// Where the raw events of a frame come from: the window host, or a script in tests.
class InputSource {
 public:
  virtual ~InputSource() = default;
  // Appends the events that belong to frame `frameIndex` to `out`.
  virtual void Poll(int frameIndex, std::vector<InputEvent>& out) = 0;
};

}  // namespace showroom
