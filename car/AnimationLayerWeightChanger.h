#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

namespace showroom {

// Sets the weight of one layer, found by name before the first frame, of the first animator.
// Without an animator or with a layer name the animator lacks, it does nothing (the animator
// warns about the name once, when it is looked up).
class AnimationLayerWeightChanger : public Component {
 public:
  std::vector<Ref<Animator>> animators;
  std::string layerPropertyName = "IsActive";

  void Start() override;

  void SetValue(float v);
  float LayerWeight() const;
  void SetLayerWeight(float v) { SetValue(v); }

  int LayerID() const { return layerID; }

 private:
  Animator* First() const;
  int layerID = -1;
};

}  // namespace showroom
