#pragma once

namespace showroom {

// Registers the animator drivers of the car (AnimationTrigger, AnimationLayerWeightChanger) and
// the animation types they use, for scene files.
void RegisterCarAnimationTypes();

}  // namespace showroom
