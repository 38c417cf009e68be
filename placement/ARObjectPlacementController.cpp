/*
 * Supplies the touch tests, the delayed placement and the two-finger turn that the inherited
 * LateUpdate calls. Placing and dragging share one test that differs only in the touch phase and
 * ends in the virtual GetARPoint, so a subclass need only supply the ray cast. The turn keeps both
 * fingers' last positions between frames and measures each swing against them.
 */
#include "placement/ARObjectPlacementController.h"

#include <algorithm>
#include <cmath>

#include "app/AppController.h"
#include "app/ObjectPooler.h"
#include "car/ColliderInteraction.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

namespace showroom {

float ARObjectPlacementController::Angle(const glm::vec2& u, const glm::vec2& v) {
  const float d = std::sqrt(glm::dot(u, u) * glm::dot(v, v));
  // A finger lying on its pivot has no direction; returning 0 here avoids dividing by zero and
  // turns nothing.
  if (d < 1e-15f) return 0.f;
  // Rounding can push the cosine of parallel vectors just past 1, where acos gives NaN, hence the
  // clamp.
  return std::acos(std::clamp(glm::dot(u, v) / d, -1.f, 1.f)) * 57.29578f;
}

glm::vec2 ARObjectPlacementController::Perp(const glm::vec2& v) {
  // A quarter turn about the screen normal, as the rest of the engine turns vectors.
  const glm::vec3 r = math::AngleAxis(90.f, glm::vec3(0.f, 0.f, 1.f)) * glm::vec3(v, 0.f);
  return {r.x, r.y};
}

bool ARObjectPlacementController::GetARPoint(glm::vec3& targetPosition) {
  targetPosition = glm::vec3(0.f);
  return false;
}

bool ARObjectPlacementController::SingleTouchPoint(TouchPhase phase, glm::vec3& targetPosition) {
  targetPosition = glm::vec3(0.f);
  const Input& input = Input::Current();
  if (input.touchCount() != 1) return false;
  if (ColliderInteraction::PointerOverUI()) return false;
  if (input.GetTouch(0).phase != phase) return false;
  return GetARPoint(targetPosition);
}

bool ARObjectPlacementController::ObjectPlacementPossible(glm::vec3& targetPosition) {
  return SingleTouchPoint(TouchPhase::Began, targetPosition);
}

bool ARObjectPlacementController::UpdateObjectPlacementPossible(glm::vec3& targetPosition) {
  return SingleTouchPoint(TouchPhase::Moved, targetPosition);
}

Routine ARObjectPlacementController::PlaceObject(glm::vec3 targetPosition) {
  // Without a pool or an effect template the car still comes, only unannounced.
  ObjectPooler* pool = ObjectPooler::instance.Get();
  if (pool && placeParticle && placeParticle->Root())
    pool->GetPooledObject(placeParticle->Root(), targetPosition, glm::quat(1.f, 0.f, 0.f, 0.f), true);
  // The point is a by-value parameter, so the coroutine keeps its own copy through the wait. The
  // car is looked up only afterwards, in DoActualPlacement.
  co_await WaitSeconds(PLACEMENT_DELAY);
  DoActualPlacement(targetPosition);
}

void ARObjectPlacementController::TouchRotation() {
  const AppController* app = AppController::instance.Get();
  const Input& input = Input::Current();
  if (!app || app->forcedSimpleMode || input.touchCount() != 2) return;
  SceneObject* car = PlacebleObject();
  if (!car) return;  // the car was taken away while placed
  const Touch& touch0 = input.GetTouch(0);
  const Touch& touch1 = input.GetTouch(1);
  const glm::vec2 p0 = touch0.position, p1 = touch1.position;
  // A new second finger restarts the gesture; otherwise the first swing would be measured from
  // where an earlier one ended.
  if (touch1.phase == TouchPhase::Began) {
    t0OldPos = p0;
    t1OldPos = p1;
  }
  Transform* t = car->transform();
  // Finger 0 swinging around finger 1's old position; m > 90 is a clockwise swing.
  if (touch0.phase == TouchPhase::Moved) {
    const float e = Angle(p0 - t1OldPos, t0OldPos - t1OldPos);
    // Angle has no sign, so a second angle, against the perpendicular, gives the direction. With
    // the old offset along +x, a finger swung 10 degrees clockwise gives e = 10 and m = 100, so
    // the yaw grows by 30.
    const float m = Angle(p0 - t1OldPos, Perp(t0OldPos - t1OldPos));
    glm::vec3 euler = t->eulerAngles();
    euler.y += m > 90.f ? ROT_SPEED * e : -ROT_SPEED * e;
    t->SetEulerAngles(euler);
  }
  // Finger 1 swinging around finger 0's old position, from the yaw as it now is.
  if (touch1.phase == TouchPhase::Moved) {
    const float e = ROT_SPEED * Angle(p1 - t0OldPos, t1OldPos - t0OldPos);
    const float m = Angle(p1 - t0OldPos, Perp(t1OldPos - t0OldPos));
    glm::vec3 euler = t->eulerAngles();
    euler.y += m > 90.f ? e : -e;
    t->SetEulerAngles(euler);
  }
  // Stored only after both swings, because each finger is measured around the other's previous
  // position.
  t0OldPos = p0;
  t1OldPos = p1;
  Log::Info(FormatVector(t->eulerAngles()));
}

}  // namespace showroom
