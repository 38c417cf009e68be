#pragma once

#include "engine/core/EventList.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace showroom {

// One authored camera view: where the orbit camera turns to and what it orbits.
struct Angles {
  // Seen from inside the car: zoom by field of view, fixed distance 0.1, drags reversed.
  bool insideCam = false;
  float wantedX = 0.f;   // yaw, degrees
  float wantedY = 0.f;   // pitch, degrees
  float distance = 0.f;  // orbit distance
  // The next press outside the UI after this view is set goes back to the default view.
  bool goToDefaultOnMove = false;
  // Orbit target of this view; absent means the camera's default target.
  Ref<Transform> customTarget;
  // Run each time the view is entered.
  EventList<> customActions;
};

}  // namespace showroom
