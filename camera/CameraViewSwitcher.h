#pragma once

#include <vector>

#include "camera/Angles.h"
#include "camera/CameraCtrl.h"
#include "engine/core/Component.h"

namespace showroom {

// Steps the orbit camera through authored views (next, previous, or a chosen position) and
// reconfigures it for each: target, distance limits, drag directions and zoom mode. Entry 8 of
// `angles` is the default view. Keys: N next, P previous, D back to the default on the next press.
class CameraViewSwitcher : public Component {
 public:
  static constexpr int DEFAULT_VIEW = 8;
  // Distance and limits of a view from inside the car.
  static constexpr float INSIDE_DISTANCE = 0.1f;
  // Field of view an outside view starts from (distance mode takes over from the next frame).
  static constexpr float OUTSIDE_FIELD_OF_VIEW = 60.f;

  std::vector<int> camerasOrder = std::vector<int>(9, 0);
  std::vector<Angles> angles;

  void Awake() override;
  void Start() override;
  void Update() override;

  void GoToSpecificCamera(int cam);
  void SetNextCamera(int direction);

  int CurrentPosition() const { return currentAngle; }
  CameraCtrl* Controlled() const { return cameraControl.Get(); }

 private:
  void CheckBounders();
  void DoAllPreparations();
  // The view at the current position, or null when the authored data do not name one.
  const Angles* CurrentView() const;

  Ref<CameraCtrl> cameraControl;
  int currentAngle = 0;
  Ref<Transform> defaultTarget;
  float defaultMin = 0.f;
  float defaultMax = 0.f;
  float XdefaultSpeed = 0.f;
  float YdefaultSpeed = 0.f;
};

}  // namespace showroom
