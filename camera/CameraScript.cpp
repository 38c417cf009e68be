/*
 * Runs a camera in one of two modes, chosen each frame. Free mode turns touches into wanted yaw,
 * pitch and distance and eases toward them within limits; view mode eases to an authored view, or
 * to a custom one laid over it. Entering view mode from free mode remembers where the camera was,
 * and the way back is still view mode until the camera is close to that position. Both modes glide
 * the focus point before placing the camera around it.
 */
#include "CameraScript.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

namespace showroom {

namespace {
glm::vec3 At(const Touch& t) { return glm::vec3(t.position.x, t.position.y, 0.f); }
}  // namespace

void CameraScript::Awake() {
  if (target) oldTarget = target->position();
  strafe.y = 0.f;
}

void CameraScript::Start() {
  canRotate = true;
  wantDistance = distance;
}

float CameraScript::NewWantedRotation(float inRotation) const {
  // At a current yaw of 800 this is 2 turns, so an authored 30 becomes 750; at -400 it is -1,
  // giving -330.
  const int turns = int(curRotationAngleX) / 360;  // truncates toward zero
  return inRotation + 360.f * float(turns);
}

void CameraScript::Remember() {
  // Takes the current values, not the wanted ones, so a return leads to what was on screen even if
  // easing was still under way.
  oldWantedX = curRotationAngleX;
  oldWantedY = curRotationAngleY;
  oldDistance = distance;
  oldPosition = transform()->position();
}

void CameraScript::StartReturn() {
  movingBack = true;
  wantedRotationAngleX = oldWantedX;
  wantedRotationAngleY = oldWantedY;
  wantDistance = oldDistance;
}

void CameraScript::MoveToAngle(Angles view, float approx) {
  // Going from one view to another keeps the spot remembered in free mode.
  if (!movingToAngle) Remember();
  wantedRotationAngleX = NewWantedRotation(view.wantedX);
  wantedRotationAngleY = view.wantedY;
  wantDistance = view.distance;
  approximation = approx;
  movingToAngle = true;
  movingBack = false;
}

void CameraScript::MoveToCustomize(Angles view, float approx) {
  if (movingToAngle) {
    // The view's own wanted values stay untouched underneath, so MoveAwayCustom only has to drop
    // the custom focus to ease back to them.
    wasAtAngle = true;
  } else {
    Remember();
    wasAtAngle = false;
    movingToAngle = true;
    movingBack = false;
    approximation = approx;
  }
  customFocus = true;
  customRotationAngleX = NewWantedRotation(view.wantedX);
  customRotationAngleY = view.wantedY;
  customDistance = view.distance;
}

void CameraScript::MoveAwayCustom() {
  if (!customFocus) return;
  customFocus = false;
  if (!wasAtAngle) StartReturn();
}

void CameraScript::MoveTo(Transform*, int, float approx) { approximation = approx; }

void CameraScript::FollowTarget(float dt) {
  if (!target) return;  // the focus stays where it was
  // The clamp keeps a long frame from overshooting: at speed 5, 0.02 s covers a tenth of the gap
  // and 0.5 s lands on the goal.
  oldTarget += (target->position() + strafe - oldTarget) * math::Clamp01(targetSwitchingSpeed * dt);
}

void CameraScript::PlaceCamera() {
  const glm::quat r = math::Euler(curRotationAngleY, curRotationAngleX, 0.f);
  transform()->SetRotation(r);
  // The 0.2 is along the camera's own up axis, so the focus sits slightly below the middle of the
  // view.
  transform()->SetPosition(oldTarget + r * glm::vec3(0.f, 0.2f, -distance));
}

void CameraScript::Update() {
  const float dt = Time::deltaTime;
  if (movingToAngle) UpdateViewMode(dt);
  else UpdateFreeMode(dt);
}

void CameraScript::UpdateViewMode(float dt) {
  if (customFocus) {
    distance = math::Lerp(distance, customDistance, 2.f * dt);
    curRotationAngleX = math::LerpAngle(curRotationAngleX, customRotationAngleX, 2.f * dt);
    curRotationAngleY = math::LerpAngle(curRotationAngleY, customRotationAngleY, 2.f * dt);
    FollowTarget(dt);
    PlaceCamera();
    return;
  }
  distance = math::Lerp(distance, wantDistance, 2.f * dt);
  curRotationAngleX = math::LerpAngle(curRotationAngleX, wantedRotationAngleX, 2.f * dt);
  curRotationAngleY = math::LerpAngle(curRotationAngleY, wantedRotationAngleY, 2.f * dt);
  FollowTarget(dt);
  PlaceCamera();
  const Input& in = Input::Current();
  if (movingBack) {
    // Measured after PlaceCamera, on this frame's position. The test is strict, so approximation
    // must be above zero for the return to end.
    if (glm::distance(transform()->position(), oldPosition) < approximation) movingToAngle = false;
  } else if (in.GetMouseButton(0) && (std::fabs(in.GetAxis(Input::AXIS_MOUSE_X)) > 0.05f ||
                                      std::fabs(in.GetAxis(Input::AXIS_MOUSE_Y)) > 0.05f)) {
    StartReturn();  // the user takes over
  }
}

void CameraScript::UpdateFreeMode(float dt) {
  const Input& in = Input::Current();
  if (in.GetKeyDown("Escape")) Application::Quit();
  // Leaves before any placement, so the camera also stops following its target.
  if (!canRotate) return;

  if (in.touchCount() == 1 && in.GetTouch(0).phase == TouchPhase::Began) mPos = At(in.GetTouch(0));
  if (in.touchCount() == 1 && in.GetTouch(0).phase == TouchPhase::Ended) mPos = At(in.GetTouch(0));
  if (in.touchCount() == 1 && in.GetTouch(0).phase == TouchPhase::Moved && At(in.GetTouch(0)) != mPos) {
    const glm::vec3 p = At(in.GetTouch(0));
    wantedRotationAngleX += (mPos.x - p.x) * -0.5f;
    wantedRotationAngleY += (mPos.y - p.y) * 0.5f;
    mPos = p;
  }
  if (in.touchCount() == 2 && in.GetTouch(1).phase == TouchPhase::Began)
    oldDist = glm::distance(in.GetTouch(0).position, in.GetTouch(1).position);
  // Only the second finger's move zooms.
  if (in.touchCount() == 2 && in.GetTouch(1).phase == TouchPhase::Moved) {
    const float d = glm::distance(in.GetTouch(0).position, in.GetTouch(1).position);
    wantDistance += (d - oldDist) / -10.f;
    oldDist = d;
  }

  if (distance > maxDist) distance = maxDist;
  if (distance < minDist) distance = minDist;

  // Yaw runs through every whole turn to the wanted value, while pitch takes the shorter way
  // round.
  curRotationAngleX = math::Lerp(curRotationAngleX, wantedRotationAngleX, dt);
  curRotationAngleY = math::LerpAngle(curRotationAngleY, wantedRotationAngleY, dt);

  if (wantedRotationAngleY > yMaxLimit) wantedRotationAngleY = yMaxLimit;
  if (wantedRotationAngleY < yMinLimit) wantedRotationAngleY = yMinLimit;
  if (curRotationAngleY > yMaxLimit) curRotationAngleY = yMaxLimit;
  if (curRotationAngleY < yMinLimit) curRotationAngleY = yMinLimit;
  LimitYaw();

  // wantDistance may still be out of range here, so distance is clamped again below.
  distance = math::Lerp(distance, wantDistance, 3.f * dt);
  if (wantDistance > maxDist) wantDistance = maxDist;
  if (wantDistance < minDist) wantDistance = minDist;
  if (distance > maxDist) distance = maxDist;
  if (distance < minDist) distance = minDist;

  FollowTarget(dt);
  PlaceCamera();
}

}  // namespace showroom
