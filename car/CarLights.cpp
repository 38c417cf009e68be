/*
 * Switches the lights by flipping each listed object's own flag; one listed twice ends up
 * unchanged.
 */
#include "car/CarLights.h"

namespace showroom {

void CarLights::ToggleLights() {
  for (const Ref<SceneObject>& o : blockingColliders)
    if (o) o->SetActive(!o->activeSelf());
}

void CarLights::LightsEvent() { ToggleLights(); }

}  // namespace showroom
