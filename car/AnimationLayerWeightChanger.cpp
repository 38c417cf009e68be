/*
 * Drives one animator layer by an index looked up once. Start resolves the name and sets the
 * weight to 0; before that layerID is -1, so SetValue is ignored and LayerWeight gives 0.
 */
#include "car/AnimationLayerWeightChanger.h"

namespace showroom {

Animator* AnimationLayerWeightChanger::First() const { return animators.empty() ? nullptr : animators.front().Get(); }

void AnimationLayerWeightChanger::Start() {
  Animator* a = First();
  if (!a) return;
  layerID = a->GetLayerIndex(layerPropertyName);
  if (layerID >= 0) a->SetLayerWeight(layerID, 0.f);
}

void AnimationLayerWeightChanger::SetValue(float v) {
  Animator* a = First();
  if (a && layerID >= 0) a->SetLayerWeight(layerID, v);
}

float AnimationLayerWeightChanger::LayerWeight() const {
  Animator* a = First();
  return a && layerID >= 0 ? a->GetLayerWeight(layerID) : 0.f;
}

}  // namespace showroom
