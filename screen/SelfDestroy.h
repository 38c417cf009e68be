#pragma once

#include "engine/core/Component.h"

namespace showroom {

// Destroys its object once destroyTime seconds of active frames have passed since it was
// created. The count is never reset, also not by hiding and showing the object again.
class SelfDestroy : public Component {
 public:
  float destroyTime = 5.f;

  void Update() override;

  float DestroyTimer() const { return destroyTimer; }

 private:
  float destroyTimer = 0.f;
};

}  // namespace showroom
