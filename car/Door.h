#pragma once
#include "engine/core/Component.h"

namespace showroom {

class LightmapController;

// Keeps the logical open/closed state of a moving part set and runs its baked-light blend from
// one end to the other in openTime seconds on each toggle. The parts' own animation is not here.
class Door : public Component {
 public:
  Ref<LightmapController> lmController;
  float openTime = 1.f;
  float currentBlend = 0.f;  // 0 closed, 1 open
  float targetBlend = 0.f;
  float openTimer = 0.f;
  bool opened = false;
  bool blending = false;

  bool Opened() const { return opened; }

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  // Toggles the part set and starts the blend.
  void DoorsEvent();

 private:
  float RestartTimer() const;
};

}  // namespace showroom
