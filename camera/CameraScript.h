#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "camera/Angles.h"
#include "engine/core/Component.h"

namespace showroom {

// An orbit camera around a focus point that glides after its target. It can be sent to an
// authored view and brought back to where it was, by a call or as soon as the user drags.
class CameraScript : public Component {
 public:
  Ref<Transform> target;
  float wantDistance = 0.f;
  float distance = 10.f;
  float maxDist = 160.f;
  float minDist = 1.f;
  float yMinLimit = -20.f;
  float yMaxLimit = 80.f;
  float wantedRotationAngleX = 0.f;
  float wantedRotationAngleY = 0.f;
  float curRotationAngleX = 0.f;
  float curRotationAngleY = 0.f;
  bool canRotate = false;
  float targetSwitchingSpeed = 5.f;
  glm::vec3 strafe{0.f};

  void Awake() override;
  void Start() override;
  void Update() override;

  // An authored yaw placed in the same whole turn as the current yaw.
  float NewWantedRotation(float inRotation) const;
  void MoveToAngle(Angles target, float approx);
  void MoveToCustomize(Angles target, float approx);
  void MoveAwayCustom();
  void MoveTo(Transform* target, int camera, float approx);

  glm::vec3 FocusPoint() const { return oldTarget; }
  bool InViewMode() const { return movingToAngle; }
  bool Returning() const { return movingBack; }
  bool ShowingCustom() const { return customFocus; }

 protected:
  // Free mode's yaw limit, between the pitch limits and the rotation; none here.
  virtual void LimitYaw() {}

 private:
  void Remember();
  void StartReturn();
  void FollowTarget(float dt);
  void PlaceCamera();
  void UpdateViewMode(float dt);
  void UpdateFreeMode(float dt);

  glm::vec3 mPos{0.f};
  glm::vec3 oldTarget{0.f};
  bool movingToAngle = false;
  bool movingBack = false;
  float oldWantedX = 0.f;
  float oldWantedY = 0.f;
  float oldDistance = 0.f;
  float customRotationAngleX = 0.f;
  float customRotationAngleY = 0.f;
  float customDistance = 0.f;
  bool customFocus = false;
  bool wasAtAngle = false;
  glm::vec3 oldPosition{0.f};
  float approximation = 0.f;
  float oldDist = 0.f;
};

}  // namespace showroom
