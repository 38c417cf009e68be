#pragma once

#include "engine/core/Component.h"

namespace showroom {

// Hides its object once it has been shown for longer than disableTime. The count restarts at
// every enable, so an object taken again from a pool is shown for the full time.
class TimedDisable : public Component {
 public:
  float disableTime = 3.f;

  void OnEnable() override;
  void Update() override;
  // Disabling only this component hides the whole object too.
  void OnDisable() override;

  float DisableTimer() const { return disableTimer; }

 private:
  float disableTimer = 0.f;
};

}  // namespace showroom
