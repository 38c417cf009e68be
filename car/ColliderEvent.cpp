/*
 * Detects the first frame of a touch by remembering whether the frame before had one.
 */
#include "car/ColliderEvent.h"

#include "car/ColliderInteraction.h"
#include "engine/input/Input.h"

namespace showroom {

void ColliderEvent::Awake() {
  colliders.clear();
  for (Collider* c : gameObject()->GetComponents<Collider>()) colliders.emplace_back(c);
}

void ColliderEvent::LateUpdate() {
  if (!touched && ColliderInteraction::CheckTouchColission(colliders)) triggerEvent.Invoke();
  // Set after the test and for touches anywhere, so a finger that slides onto the collider later
  // fires nothing.
  touched = Input::Current().touchCount() > 0;
}

void ColliderEvent::TriggerEvents() { triggerEvent.Invoke(); }

}  // namespace showroom
