#pragma once
#include "ARPose.h"
#include "TrackableType.h"

namespace showroom {

// One hit of an AR ray cast. For planes the pose's up is the plane's normal; for feature points
// it faces back along the ray.
struct ARRaycastHit {
  ARPose pose;
  float distance = 0.f;  // from the ray's origin (the camera) to the hit, metres
  TrackableId trackableId = 0;
  TrackableType hitType = TrackableType::None;  // the one kind this hit counts as
};

}  // namespace showroom
