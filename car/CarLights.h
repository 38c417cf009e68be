#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace showroom {

// Lights on and off by switching a set of scene objects (lamp glows, light sources). Each object
// flips by its own flag, so a pair authored in opposite states (lit and unlit lenses) stays
// opposite.
class CarLights : public Component {
 public:
  std::vector<Ref<SceneObject>> blockingColliders;

  void ToggleLights();
  // The same switch under the name the light switch's event lists use.
  void LightsEvent();
};

}  // namespace showroom
