#pragma once

#include "car/ColliderEvent.h"
#include "car/Door.h"
#include "engine/core/Component.h"

namespace showroom {

// Tells the camera-view actions which collider events open the car's doors and roof, and which
// Door holds the doors' state. References only; it does nothing itself.
class CarMovingPartsInfoProvider : public Component {
 public:
  Ref<ColliderEvent> doorsCEvent;
  Ref<ColliderEvent> roofCEventClosed;  // its object is active while the roof is closed
  Ref<ColliderEvent> roofCEventOpened;  // its object is active while the roof is open
  Ref<Door> doorsLMController;
};

}  // namespace showroom
