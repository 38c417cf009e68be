/*
 * Fades an engine source and a throttle source frame by frame. Each engine state change rewinds
 * one shared timer, and the update turns that timer into a rising or falling volume. The engine
 * source is not stopped here, only faded to silence.
 */
#include "car/EngineSound.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace showroom {

namespace {
float Progress(float timer, float duration) {
  // The negated comparison also catches NaN; without this exit a duration of 0 would divide by
  // zero.
  if (!(duration > 0.f)) return 1.f;
  return std::clamp(timer / duration, 0.f, 1.f);
}
}  // namespace

void EngineSound::ApplyState() {
  audioTimer = 0.f;
  if (!engineStarted) return;
  if (AudioSource* e = engineSource.Get()) {
    e->SetVolume(0.f);
    e->Play();
  }
}

void EngineSound::ToggleEngine() {
  engineStarted = !engineStarted;
  ApplyState();
}

void EngineSound::StartEngine(bool start) {
  engineStarted = start;
  ApplyState();
}

void EngineSound::PlayGas() {
  if (!engineStarted) return;
  if (AudioSource* g = gasSource.Get()) {
    g->Play();
    g->SetVolume(1.f);
  }
  // Rewinding this timer makes a press during the fade hold full volume again.
  gasTimer = 0.f;
}

void EngineSound::Update() {
  const float dt = Time::deltaTime;
  audioTimer += dt;
  AudioSource* e = engineSource.Get();
  if (!engineStarted) {
    // Always from full volume down: a stop during the fade-in jumps up first.
    if (e) e->SetVolume(1.f - Progress(audioTimer, audioStopTime));
    return;
  }
  gasTimer += dt;
  if (e) e->SetVolume(Progress(audioTimer, audioStartTime));
  if (gasTimer >= gasTime)
    if (AudioSource* g = gasSource.Get()) g->SetVolume(g->volume() - dt);
}

}  // namespace showroom
