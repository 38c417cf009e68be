/*
 * Turns a single touch into a ray through the main camera and checks what it hits against the
 * caller's colliders. PointerOverUI also serves alone, as in CarPressed, where it ends a press.
 */
#include "car/ColliderInteraction.h"

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"

namespace showroom {

bool ColliderInteraction::PointerOverUI() {
  const EventSystem* events = EventSystem::current();
  if (!events) return false;
  for (const Touch& t : Input::Current().touches())
    if (events->IsPointerOverGameObject(t.fingerId)) return true;
  return false;
}

bool ColliderInteraction::CheckTouchColission(const std::vector<Ref<Collider>>& colliders) {
  const Input& input = Input::Current();
  if (input.touchCount() != 1) return false;
  if (PointerOverUI()) return false;
  const Camera* cam = Camera::main();
  if (!cam) return false;
  // The mask keeps colliders on other layers from blocking the ray.
  auto hit = Physics::Raycast(cam->ScreenPointToRay(input.GetTouch(0).position), CLICKABLE_DISTANCE,
                              Layers::GetMask({CLICKABLE_LAYER_NAME}));
  if (!hit || !hit->collider) return false;
  // Objects are compared, not colliders, so a hit on another collider of the same object counts
  // too.
  const SceneObject* touched = hit->collider->gameObject();
  for (const Ref<Collider>& c : colliders)
    if (c && c->gameObject() == touched) return true;
  return false;
}

}  // namespace showroom
