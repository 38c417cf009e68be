/*
 * Counts frame time from the last enable and switches the whole object off when the limit is
 * exceeded.
 */
#include "screen/TimedDisable.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace showroom {

void TimedDisable::OnEnable() { disableTimer = 0.f; }

void TimedDisable::Update() {
  disableTimer += Time::deltaTime;
  if (disableTimer > disableTime) gameObject()->SetActive(false);
}

void TimedDisable::OnDisable() { gameObject()->SetActive(false); }

}  // namespace showroom
