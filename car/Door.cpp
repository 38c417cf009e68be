#include "Door.h"

#include <algorithm>
#include <cmath>

#include "car/LightmapController.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace showroom {

void Door::Awake() {
  if (!(openTime > 0.f) || !std::isfinite(openTime))
    Log::Warning("Door on " + gameObject()->name + ": openTime: expected a positive number of seconds, got " + Fmt("{0}", openTime) +
                 "; the light switches at once");
  currentBlend = 0.f;
  targetBlend = 0.f;
  openTimer = openTime;  // no blend due
}

// The way back is as long as the way already travelled: the remaining distance to the old
// target, in this door's seconds, so a toggle mid-blend continues from the current weight
// whatever openTime is.
float Door::RestartTimer() const { return std::fabs(currentBlend - targetBlend) * openTime; }

// A part set left open while the car was switched off closes when it comes back.
void Door::OnEnable() {
  if (!opened) return;
  openTimer = RestartTimer();
  opened = false;
  targetBlend = 0.f;
  blending = true;
}

void Door::DoorsEvent() {
  openTimer = RestartTimer();
  targetBlend = opened ? 0.f : 1.f;
  opened = !opened;
  blending = true;
}

void Door::Update() {
  openTimer += Time::deltaTime;
  if (openTime - openTimer > 0.f && blending) {
    float f = std::min(std::max(openTimer, 0.f), openTime) / openTime;
    currentBlend = (1.f - targetBlend) + (targetBlend - (1.f - targetBlend)) * f;
    if (lmController) lmController->BlendLightmaps(currentBlend);
  } else if (blending) {
    currentBlend = targetBlend;
    if (lmController) lmController->BlendLightmaps(currentBlend);
    blending = false;
  }
}

}  // namespace showroom
