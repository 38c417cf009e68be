#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/ar/ARRaycastHit.h"
#include "engine/ar/ARRaycastManager.h"
#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/input/Touch.h"

namespace showroom {

class Transform;

// Puts any object on a detected surface and lets the user move it (one finger held for a
// second) and turn it (two fingers). The target comes from PlaceObject, from a tap on a
// collider, or from the scene file. Stands on its own: nothing in the system finds or calls it.
class PlacementController : public Component {
 public:
  // Seconds a single touch is held before the target follows it.
  static constexpr float HOLD_TIME = 1.f;
  // How far a tap reaches to pick a new target, world units.
  static constexpr float PICK_DISTANCE = 100.f;
  // Degrees of turn per degree of finger swing.
  static constexpr float TURN_FACTOR = 3.f;

  Ref<Transform> targetObject;
  VoidEvent onPlacedFirstTime;

  PlacementController() = default;
  // Settings only: a copy starts unplaced and finds its own ray-cast service.
  PlacementController(const PlacementController& o)
      : Component(o), targetObject(o.targetObject), onPlacedFirstTime(o.onPlacedFirstTime) {}

  void Awake() override;
  void Update() override;

  void PlaceObject(SceneObject* go);
  // Whether touch 0 is over a UI element (false without an event system or a touch).
  bool PointerOverUI() const;
  void MoveItem(glm::vec2 screenPosition);

  float CountdownTimer() const { return countdownTimer; }
  bool PlacedFirstTime() const { return placedFirstTime; }
  glm::vec3 PlacementPosition() const { return placementPosition; }

 private:
  void OneTouch();
  void TwoFingerTurn();

  Ref<ARRaycastManager> raycastManager;
  Touch t0;
  Touch t1;
  glm::vec2 t0InitPos{0.f};
  glm::vec2 t1InitPos{0.f};
  float countdownTimer = HOLD_TIME;
  bool placedFirstTime = false;
  std::vector<ARRaycastHit> hitResults;
  glm::vec3 placementPosition{0.f};
};

}  // namespace showroom
