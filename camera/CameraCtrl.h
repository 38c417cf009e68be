#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "camera/Angles.h"
#include "engine/core/Component.h"
#include "engine/render/Camera.h"

namespace showroom {

// The orbit camera of simple mode, on the main camera's object. One finger turns the view,
// two fingers pinch to zoom (and pan where enabled), the wheel zooms. Zoom either moves the
// camera (distance mode, the field of view follows the distance) or narrows the field of view
// (views from inside the car).
class CameraCtrl : public Component {
 public:
  // Pixels of finger travel to degrees of turn.
  static constexpr float DEGREES_PER_PIXEL = 0.5f;
  // The camera is never placed below this height.
  static constexpr float HEIGHT_FLOOR = 0.1f;
  // Range of the field of view that distance mode drives.
  static constexpr float MIN_FIELD_OF_VIEW = 1.f;
  static constexpr float MAX_FIELD_OF_VIEW = 179.f;

  Ref<Transform> target;
  bool zoomWithFOV = false;
  bool canDisplace = false;
  float wantDistance = 0.f;
  float distance = 10.f;
  float maxDist = 160.f;
  float minDist = 1.f;
  float camShiftX = 0.f;  // multiplied by distance when applied
  float camShiftY = 0.f;  // world units
  float xSpeed = 250.f;   // only the sign is used: direction of horizontal drags
  float ySpeed = 120.f;   // only the sign is used: direction of vertical drags
  float yMinLimit = -20.f;
  float yMaxLimit = 80.f;
  float fovZoomMin = 40.f;
  float fovZoomMax = 85.f;
  float wantedFOV = 0.f;
  float wantedRotationAngleX = 0.f;
  float wantedRotationAngleY = 0.f;
  float curRotationAngleX = 0.f;
  float curRotationAngleY = 0.f;
  bool canRotate = false;
  glm::vec3 oldShiftPos{0.f};
  bool isGui = false;
  bool goToDefaultOnMove = false;
  Angles defaultAngles;
  Ref<Camera> thisCamera;

  void Awake() override;
  void Start() override;
  void Update() override;

  // Whether the pointer is over any UI element that takes pointer ray casts.
  bool IsClickOnGUI() const;
  void RorateYByDegree(float degree);
  void ZoomCamera(int value);
  void SetCameraPositionAndRotation(Angles angles);

  // Field of view that distance mode gives for an orbit distance.
  static float FieldOfViewForDistance(float distance);
  // Vertical field of view for `degrees` in a view of this aspect (width over height): the angle
  // itself in landscape; in portrait the one that sees across as much as the same window turned
  // to landscape would, so a phone held upright still shows the whole car.
  static float VerticalFieldOfView(float degrees, float aspect);

  glm::vec3 LastPointerPosition() const { return mPos; }
  float LastPinchDistance() const { return oldDist; }

 private:
  void HandleTouches();
  void HandleWheel();
  glm::vec3 Place(const glm::quat& r, const glm::vec3& right, const glm::vec3& up) const;

  glm::vec3 mPos{0.f};
  float oldDist = 0.f;
};

}  // namespace showroom
