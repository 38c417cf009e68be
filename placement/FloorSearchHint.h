#pragma once
#include "engine/core/Component.h"

namespace showroom {

// The "move your phone" hint of AR mode: it stays up until the first floor is found, when the
// plane reporter's event calls Hide.
class FloorSearchHint : public Component {
 public:
  // Deactivates the hint's own object.
  void Hide();
};

}  // namespace showroom
