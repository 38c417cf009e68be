#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace showroom {

// The engine loop with a fade-in on start and a fade-out on stop, and a throttle sound that
// holds full volume for gasTime seconds and then fades by one full volume per second.
class EngineSound : public Component {
 public:
  Ref<AudioSource> engineSource;
  Ref<AudioSource> gasSource;
  float audioStartTime = 1.f;  // 0 or less: at once
  float audioStopTime = 0.5f;  // 0 or less: at once
  float gasTime = 3.f;

  float audioTimer = 0.f;
  float gasTimer = 0.f;
  bool engineStarted = false;

  void ToggleEngine();
  void StartEngine(bool start);
  void PlayGas();
  void Update() override;

 private:
  void ApplyState();
};

}  // namespace showroom
