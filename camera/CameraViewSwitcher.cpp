#include "CameraViewSwitcher.h"

#include "engine/core/Scene.h"
#include "engine/input/Input.h"

namespace showroom {

void CameraViewSwitcher::Awake() {
  cameraControl = scene() ? scene()->FindObjectOfType<CameraCtrl>() : nullptr;
}

void CameraViewSwitcher::Start() {
  if (cameraControl && int(angles.size()) > DEFAULT_VIEW) cameraControl->defaultAngles = angles[DEFAULT_VIEW];
}

void CameraViewSwitcher::Update() {
  const Input& in = Input::Current();
  if (in.GetKeyDown("N")) SetNextCamera(1);
  if (in.GetKeyDown("P")) SetNextCamera(-1);
  if (in.GetKeyDown("D") && cameraControl) cameraControl->goToDefaultOnMove = true;
}

void CameraViewSwitcher::GoToSpecificCamera(int cam) {
  currentAngle = cam;
  CheckBounders();
  DoAllPreparations();
}

void CameraViewSwitcher::SetNextCamera(int direction) {
  currentAngle += direction;
  CheckBounders();
  DoAllPreparations();
}

// Clamp and wrap, not a modulo: past the end goes to 0, below 0 to the last view.
void CameraViewSwitcher::CheckBounders() {
  const int count = int(angles.size());
  if (currentAngle < 0) currentAngle = count - 1;
  if (currentAngle >= count) currentAngle = 0;
}

const Angles* CameraViewSwitcher::CurrentView() const {
  if (currentAngle < 0 || currentAngle >= int(camerasOrder.size())) return nullptr;
  const int index = camerasOrder[size_t(currentAngle)];
  if (index < 0 || index >= int(angles.size())) return nullptr;
  return &angles[size_t(index)];
}

void CameraViewSwitcher::DoAllPreparations() {
  CameraCtrl* cam = cameraControl.Get();
  // Views that the authored data do not name are skipped rather than read out of range.
  if (!cam || !CurrentView()) return;
  if (!defaultTarget) {
    defaultTarget = cam->target;
    defaultMin = cam->minDist;
    defaultMax = cam->maxDist;
    XdefaultSpeed = cam->xSpeed;
    YdefaultSpeed = cam->ySpeed;
  }

  {
    const Angles& v = *CurrentView();
    if (v.insideCam) {
      cam->target = v.customTarget;
      cam->minDist = cam->maxDist = cam->distance = INSIDE_DISTANCE;
      cam->xSpeed = -XdefaultSpeed;
      cam->ySpeed = -YdefaultSpeed;
      cam->zoomWithFOV = true;
    } else {
      cam->target = v.customTarget ? v.customTarget : defaultTarget;
      cam->minDist = defaultMin;
      cam->maxDist = defaultMax;
      cam->distance = defaultMin;
      cam->xSpeed = XdefaultSpeed;
      cam->ySpeed = YdefaultSpeed;
      if (cam->thisCamera) cam->thisCamera->fieldOfView = OUTSIDE_FIELD_OF_VIEW;
      cam->zoomWithFOV = false;
    }
    // A copy: the actions may switch the view again, or change the list.
    EventList<> actions = v.customActions;
    actions.Invoke();
  }

  // Read afresh: the actions may have moved to another position.
  const Angles* v = CurrentView();
  if (!v || !cameraControl) return;
  cam->target = v->customTarget ? v->customTarget : defaultTarget;
  cam->SetCameraPositionAndRotation(*v);
}

}  // namespace showroom
