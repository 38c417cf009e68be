#include "placement/PlacementController.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "placement/ARObjectPlacementController.h"
#include "placement/SurfaceHit.h"

namespace showroom {

void PlacementController::Awake() { raycastManager = gameObject()->GetComponent<ARRaycastManager>(); }

void PlacementController::PlaceObject(SceneObject* go) {
  targetObject = go ? go->transform() : nullptr;
  if (placedFirstTime) {
    if (targetObject) targetObject->SetPosition(placementPosition);
    return;
  }
  // Whole pixels: an odd screen size drops its half pixel.
  MoveItem(glm::vec2(float(Screen::width / 2), float(Screen::height / 2)));
  placedFirstTime = true;
  // Fired even when no surface was under the centre.
  onPlacedFirstTime.Invoke();
}

bool PlacementController::PointerOverUI() const {
  const EventSystem* events = EventSystem::current();
  const Input& input = Input::Current();
  if (!events || input.touchCount() == 0) return false;
  return events->IsPointerOverGameObject(input.GetTouch(0).fingerId);
}

void PlacementController::MoveItem(glm::vec2 screenPosition) {
  Transform* target = targetObject.Get();
  if (!target) return;
  if (!target->gameObject()->activeSelf()) target->gameObject()->SetActive(true);
  if (!raycastManager || !raycastManager->Raycast(screenPosition, hitResults, TrackableType::All)) return;
  const ARRaycastHit* hit = SurfaceHit(hitResults);
  if (!hit) return;
  target->SetPosition(hit->pose.position);
  placementPosition = target->position();
}

void PlacementController::Update() {
  if (PointerOverUI()) return;
  const int count = Input::Current().touchCount();
  if (count == 2) TwoFingerTurn();
  else if (count == 1) OneTouch();
}

void PlacementController::OneTouch() {
  const Input& input = Input::Current();
  t0 = input.GetTouch(0);
  if (t0.phase == TouchPhase::Began) {
    // A tap on any collider makes its object the target. The ray goes through the mouse
    // pointer (on a phone it sits on the first finger).
    if (const Camera* cam = Camera::main()) {
      if (auto hit = Physics::Raycast(cam->ScreenPointToRay(input.mousePosition()), PICK_DISTANCE);
          hit && hit->collider && hit->collider->gameObject())
        targetObject = hit->collider->gameObject()->transform();
    }
  }
  if (t0.phase == TouchPhase::Began || t0.phase == TouchPhase::Moved || t0.phase == TouchPhase::Stationary) {
    countdownTimer -= Time::deltaTime;
    if (countdownTimer <= 0.f) MoveItem(t0.position);
  }
  // Only a lifted finger starts the hold over; a cancelled touch leaves the countdown as it is.
  if (t0.phase == TouchPhase::Ended) countdownTimer = HOLD_TIME;
}

void PlacementController::TwoFingerTurn() {
  Transform* target = targetObject.Get();
  if (!target) return;
  const Input& input = Input::Current();
  t0 = input.GetTouch(0);
  t1 = input.GetTouch(1);
  const glm::vec2 p0 = t0.position, p1 = t1.position;
  if (t1.phase == TouchPhase::Began) {
    t0InitPos = p0;
    t1InitPos = p1;
  }
  using C = ARObjectPlacementController;
  // Angle(a, Perp(b)) - 90: the signed swing, clockwise positive.
  if (t0.phase == TouchPhase::Moved)
    target->Rotate(glm::vec3(0.f, TURN_FACTOR * (C::Angle(p0 - t1InitPos, C::Perp(t0InitPos - t1InitPos)) - 90.f), 0.f),
                   Space::Self);
  if (t1.phase == TouchPhase::Moved)
    target->Rotate(glm::vec3(0.f, TURN_FACTOR * (C::Angle(p1 - t0InitPos, C::Perp(t1InitPos - t0InitPos)) - 90.f), 0.f),
                   Space::Self);
  t0InitPos = p0;
  t1InitPos = p1;
}

}  // namespace showroom
