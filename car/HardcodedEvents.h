#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace showroom {

// Switches an extra roof object on and off from event lists.
class HardcodedEvents : public Component {
 public:
  Ref<SceneObject> roofFixObject;

  void RoofFixOn();
  void RoofFixOff();
};

}  // namespace showroom
