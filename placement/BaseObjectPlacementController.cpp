/*
 * Drives placement from LateUpdate in two stages. While the placement panel is showing, it waits
 * for a loaded car and a valid point, then starts the placement routine and swaps the panels. Once
 * that panel is hidden, a held press eases the car towards a target with the environment
 * following, and TouchRotation runs each frame. Subclasses change this through the virtual point
 * tests, routine and rotation.
 */
#include "BaseObjectPlacementController.h"

#include "app/AppController.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace showroom {

void BaseObjectPlacementController::Start() { cam = Camera::main(); }

void BaseObjectPlacementController::OnEnable() {
  if (enviroment) enviroment->SetActive(true);
}

void BaseObjectPlacementController::OnDisable() {
  if (enviroment) enviroment->SetActive(false);
  // Must be the name LateUpdate starts the routine by.
  StopCoroutine("PlaceObject");
}

// Null without an application controller or a current car, so callers test the result on each use.
SceneObject* BaseObjectPlacementController::PlacebleObject() const {
  AppController* app = AppController::instance.Get();
  return app ? app->currentCarGameobject.Get() : nullptr;
}

bool BaseObjectPlacementController::ObjectPlacementPossible(glm::vec3& targetPosition) {
  targetPosition = glm::vec3(0.f);
  return true;
}

bool BaseObjectPlacementController::UpdateObjectPlacementPossible(glm::vec3& targetPosition) {
  targetPosition = glm::vec3(0.f);
  return false;
}

Routine BaseObjectPlacementController::PlaceObject(glm::vec3 targetPosition) {
  DoActualPlacement(targetPosition);
  co_return;
}

Routine BaseObjectPlacementController::PlaceObjectByName() { return PlaceObject(pendingPlacement_); }

void BaseObjectPlacementController::SetOffsetPlacementPosition(const glm::vec3& offset) {
  // LateUpdate passes start - p, so the target comes out as p itself: with start 2 and p 5 on one
  // axis, the offset is -3 and the target 5.
  targetPlacementPosition = startingPlacementPosition - offset;
}

void BaseObjectPlacementController::MoveEnvironment(const glm::vec3& position) {
  if (!enviroment) return;
  enviroment->transform()->SetPosition(position);
  // Applied after the absolute position is set, so the shift does not add up from frame to frame.
  enviroment->transform()->Translate(enviromentShift, Space::Self);
}

void BaseObjectPlacementController::DoActualPlacement(const glm::vec3& targetPosition) {
  SceneObject* car = PlacebleObject();
  if (car) {
    car->transform()->SetPosition(targetPosition);
    // Each placement sets the same yaw, discarding any turn made by touch.
    car->transform()->SetRotation(math::Euler(0.f, -90.f, 0.f));
    car->SetActive(true);
  }
  // A press held still before any drag approaches this target: the car stays where it stands
  // instead of gliding back to the world origin or to an earlier placement.
  targetPlacementPosition = targetPosition;
  MoveEnvironment(targetPosition);
}

void BaseObjectPlacementController::LateUpdate() {
  AppController* app = AppController::instance.Get();
  if (!app) return;
  if (placementPanel && placementPanel->activeInHierarchy()) {
    if (!app->CarLoaded()) return;
    glm::vec3 p;
    if (!ObjectPlacementPossible(p)) return;
    // Stored before the start by name, because PlaceObjectByName takes no argument and reads the
    // point from here.
    pendingPlacement_ = p;
    StartCoroutine("PlaceObject");
    placementPanel->SetActive(false);
    if (postPlacementPanel) postPlacementPanel->SetActive(true);
    return;
  }
  SceneObject* car = PlacebleObject();
  if (app->ObjectPressed() && car) {
    glm::vec3 p;
    if (UpdateObjectPlacementPossible(p)) {
      // The first drag frame of a press records where the car stands; later frames only move the
      // target.
      if (!startingPositionSet) {
        glm::vec3 c = car->transform()->position();
        startingPlacementPosition = c;
        targetPlacementPosition = c;
        startingPositionSet = true;
        Input::Current().Vibrate();
      }
      SetOffsetPlacementPosition(startingPlacementPosition - p);
    }
    glm::vec3 c = car->transform()->position();
    // At 60 frames a second t is about 0.17, so the car covers a sixth of the remaining way per
    // frame. The clamp keeps a frame longer than 0.1 s from overshooting.
    float t = math::Clamp01(Time::deltaTime * SMOOTH_MOVENET_SPEED);
    glm::vec3 n = c + (targetPlacementPosition - c) * t;
    car->transform()->SetPosition(n);
    MoveEnvironment(n);
  } else {
    // A destroyed car while pressed counts as released.
    startingPositionSet = false;
  }
  TouchRotation();
}

}  // namespace showroom
