/*
 * Turns touch and wheel input into an orbit around a target. Input mostly changes wanted values;
 * Update eases the current yaw, pitch and distance or field of view toward them and places the
 * camera from the current ones. Within a frame the order is press-to-default check, touches,
 * wheel, easing, pitch limits, placement, height floor. The last finger point and pinch distance
 * carry over between frames, so each gesture step adds only the change since the one before.
 */
#include "CameraCtrl.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace showroom {

namespace {

// A zero speed would give 0/0 and poison the angles for good: it turns nothing instead.
float Sign(float s) { return s == 0.f ? 0.f : s / std::fabs(s); }

glm::vec3 At(const Touch& t) { return glm::vec3(t.position.x, t.position.y, 0.f); }

// Unsigned angle between two vectors in degrees; 0 when either is (nearly) zero.
float AngleBetween(const glm::vec3& a, const glm::vec3& b) {
  float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
  if (denom < 1e-15f) return 0.f;
  // Rounding can push the cosine just past 1, where acos gives NaN.
  float c = glm::clamp(glm::dot(a, b) / denom, -1.f, 1.f);
  return glm::degrees(std::acos(c));
}

}  // namespace

void CameraCtrl::Awake() {
  thisCamera = scene() ? Camera::MainOf(*scene()) : nullptr;
  // A rig whose camera is not enabled yet still drives its own camera.
  if (!thisCamera) thisCamera = GetComponent<Camera>();
}

void CameraCtrl::Start() {
  // Without this, field-of-view zoom would start by easing toward 0.
  if (thisCamera) wantedFOV = thisCamera->fieldOfView;
  canRotate = true;
  wantDistance = distance;
  Application::targetFrameRate = -1;
}

// A straight line through 35 degrees at distance 2.7: distance 10 gives about 79.5, and 160 gives
// about 994, which VerticalFieldOfView cuts to 179.
float CameraCtrl::FieldOfViewForDistance(float d) { return (d - 2.7f) * 6.097561f + 35.f; }

float CameraCtrl::VerticalFieldOfView(float degrees, float aspect) {
  // Far distances would ask for 180 degrees and more, which no projection has.
  const float v = glm::clamp(degrees, MIN_FIELD_OF_VIEW, MAX_FIELD_OF_VIEW);
  // Written as a negation so that a NaN aspect leaves here too, along with zero and negative ones,
  // before the division.
  if (!(aspect > 0.f) || aspect >= 1.f) return v;
  // Turned to landscape, the window sees tan(v/2)/aspect to each side, and portrait multiplies its
  // vertical tangent by aspect, hence the square. 60 degrees at aspect 0.5 gives 0.577/0.25 =
  // 2.31, so about 133 degrees.
  const float across = 2.f * glm::degrees(std::atan(std::tan(glm::radians(v) * 0.5f) / (aspect * aspect)));
  return glm::clamp(across, MIN_FIELD_OF_VIEW, MAX_FIELD_OF_VIEW);
}

bool CameraCtrl::IsClickOnGUI() const {
  EventSystem* es = EventSystem::current();
  if (!es) return false;
  const Input& in = Input::Current();
  // Touch devices move the pointer with the first finger; our input keeps the two apart.
  glm::vec2 p = in.touchCount() > 0 ? in.GetTouch(0).position : in.mousePosition();
  return !es->RaycastAll(p).empty();
}

// Moves current and wanted yaw together, so the turn shows at once and any easing under way keeps
// its remaining gap.
void CameraCtrl::RorateYByDegree(float degree) {
  curRotationAngleX += degree;
  wantedRotationAngleX += degree;
}

void CameraCtrl::ZoomCamera(int value) {
  wantDistance = glm::clamp(wantDistance + float(value), minDist, maxDist);
  distance = glm::clamp(distance + float(value), minDist, maxDist);
}

// Sets only wanted values, so Update glides to the view; the view's inside flag, custom target and
// actions are not applied here.
void CameraCtrl::SetCameraPositionAndRotation(Angles angles) {
  wantedRotationAngleX = angles.wantedX;
  wantedRotationAngleY = angles.wantedY;
  wantDistance = angles.distance;
  goToDefaultOnMove = angles.goToDefaultOnMove;
}

void CameraCtrl::HandleTouches() {
  const Input& in = Input::Current();
  auto count = [&] { return in.touchCount(); };
  auto phase = [&](int i) { return in.GetTouch(i).phase; };

  if (count() == 1 && phase(0) == TouchPhase::Began) {
    mPos = At(in.GetTouch(0));
    // Decided once at touch-down: a drag that began on the UI does not turn the camera, even after
    // sliding off it.
    isGui = IsClickOnGUI();
  }
  if (count() == 1 && phase(0) == TouchPhase::Ended) mPos = At(in.GetTouch(0));
  if (count() == 1 && phase(0) == TouchPhase::Moved && !isGui && At(in.GetTouch(0)) != mPos) {
    glm::vec3 p = At(in.GetTouch(0));
    // With positive speeds, 10 pixels to the right add 5 degrees of yaw, and 10 pixels of growing
    // y take 5 degrees off the pitch.
    wantedRotationAngleX += (mPos.x - p.x) * -DEGREES_PER_PIXEL * Sign(xSpeed);
    wantedRotationAngleY += (mPos.y - p.y) * DEGREES_PER_PIXEL * Sign(ySpeed);
    mPos = p;
  }
  if (count() == 2 && phase(1) == TouchPhase::Began)
    oldDist = glm::distance(in.GetTouch(0).position, in.GetTouch(1).position);
  if (count() == 2 && (phase(0) == TouchPhase::Moved || phase(1) == TouchPhase::Moved)) {
    float d = glm::distance(in.GetTouch(0).position, in.GetTouch(1).position);
    if (zoomWithFOV) wantedFOV -= (d - oldDist) / 10.f;
    else wantDistance -= (d - oldDist) / 100.f;
    oldDist = d;
  }
  // The finger that stays down becomes the drag reference, or its next move would be measured from
  // an old point and jerk the view.
  if (count() == 2 && phase(0) == TouchPhase::Ended) mPos = At(in.GetTouch(1));
  if (count() == 2 && phase(1) == TouchPhase::Ended) mPos = At(in.GetTouch(0));
  if (!canDisplace) return;
  if (count() == 2 && phase(1) == TouchPhase::Began) {
    glm::vec2 m = (in.GetTouch(0).position + in.GetTouch(1).position) * 0.5f;
    oldShiftPos = glm::vec3(m, 0.f);
  }
  if (count() == 2 && (phase(0) == TouchPhase::Moved || phase(1) == TouchPhase::Moved)) {
    glm::vec2 m = (in.GetTouch(0).position + in.GetTouch(1).position) * 0.5f;
    camShiftX += (oldShiftPos.x - m.x) * 0.001f;
    camShiftY += (oldShiftPos.y - m.y) * 0.001f;
    oldShiftPos = glm::vec3(m, 0.f);
  }
}

// Also runs with the wheel at rest, which is what brings pinch changes from HandleTouches back
// into range.
void CameraCtrl::HandleWheel() {
  float w = Input::Current().GetAxis(Input::AXIS_SCROLL_WHEEL);
  if (zoomWithFOV) {
    wantedFOV += w * -8.f;
    if (wantedFOV > fovZoomMax) wantedFOV = fovZoomMax;
    if (wantedFOV < fovZoomMin) wantedFOV = fovZoomMin;
  } else {
    wantDistance += w * -4.f;
    if (wantDistance > maxDist) wantDistance = maxDist;
    if (wantDistance < minDist) wantDistance = minDist;
  }
}

glm::vec3 CameraCtrl::Place(const glm::quat& r, const glm::vec3& right, const glm::vec3& up) const {
  return target->position() + r * glm::vec3(0.f, 0.f, -distance) + right * (camShiftX * distance) + up * camShiftY;
}

void CameraCtrl::Update() {
  if (!target) return;
  const Input& in = Input::Current();
  // Nothing this component does moves the pointer or the UI, so one test serves the frame.
  const bool overGui = IsClickOnGUI();

  const bool pressStarts = (in.touchCount() > 0 && in.GetTouch(0).phase == TouchPhase::Began) ||
                           in.GetMouseButtonDown(0) || in.GetMouseButtonDown(1);
  if (!overGui && pressStarts && goToDefaultOnMove) {
    wantedRotationAngleX = defaultAngles.wantedX;
    wantedRotationAngleY = defaultAngles.wantedY;
    wantDistance = defaultAngles.distance;
    goToDefaultOnMove = false;
    return;
  }

  // canRotate gates pinch and pan as well as turning.
  if (canRotate) HandleTouches();
  if (!overGui) HandleWheel();

  const float dt = Time::deltaTime;
  if (zoomWithFOV) {
    if (thisCamera) thisCamera->fieldOfView = math::Lerp(thisCamera->fieldOfView, wantedFOV, 5.f * dt);
  } else {
    distance = math::Lerp(distance, wantDistance, 5.f * dt);
    if (thisCamera) thisCamera->fieldOfView = VerticalFieldOfView(FieldOfViewForDistance(distance), thisCamera->aspect());
  }

  // Yaw is not wrapped, so going from 0 to 350 turns 350 degrees forward, not 10 back.
  curRotationAngleX = math::Lerp(curRotationAngleX, wantedRotationAngleX, 2.f * dt);
  curRotationAngleY = math::Lerp(curRotationAngleY, wantedRotationAngleY, dt);

  if (wantedRotationAngleY > yMaxLimit) wantedRotationAngleY = yMaxLimit;
  if (wantedRotationAngleY < yMinLimit) wantedRotationAngleY = yMinLimit;

  Transform* self = transform();
  const glm::vec3 right = self->right();
  const glm::vec3 up = self->up();
  glm::quat r = math::Euler(curRotationAngleY, curRotationAngleX, 0.f);
  glm::vec3 p = Place(r, right, up);

  if (p.y < HEIGHT_FLOOR) {
    const glm::vec3 t = target->position();
    // With the target 1 high and the camera 4 away sideways at height -0.2, this is about 16.7 -
    // 12.7 = 4 degrees. Adding it to the wanted pitch too keeps easing from pulling the camera
    // straight back down.
    float a = AngleBetween(p - t, glm::vec3(p.x, HEIGHT_FLOOR, p.z) - t);
    wantedRotationAngleY += a;
    curRotationAngleY += a;
    r = math::Euler(curRotationAngleY, curRotationAngleX, 0.f);
    p = Place(r, right, up);
  }

  self->SetRotation(r);
  self->SetPosition(p);
}

}  // namespace showroom
