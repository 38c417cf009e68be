#pragma once

#include "engine/core/Component.h"

namespace showroom {

// Hides its own object, each time it is enabled, when the object does not belong to the current
// mode or to this device's AR support. It never shows anything.
class UISetActiveForAR : public Component {
 public:
  bool itIsMenuButton = false;       // hidden without AR support
  bool itIsNextPrevButtons = false;  // hidden in AR mode
  bool showItOnlyInAR = false;       // hidden in simple mode
  bool showItOnlyInSimple = false;   // hidden in AR mode

  void OnEnable() override;
};

}  // namespace showroom
