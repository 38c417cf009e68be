#include "car/AnimationTrigger.h"

namespace showroom {

void AnimationTrigger::Apply() {
  for (auto& a : animators)
    if (Animator* an = a.Get()) an->SetBool(triggerPropertyName, isPlaying);
}

void AnimationTrigger::Start() {
  // The controllers start switched off; isPlaying is already false.
  for (auto& a : animators)
    if (Animator* an = a.Get()) an->SetBool(triggerPropertyName, false);
}

void AnimationTrigger::OnDisable() {
  // A toggle that is on switches off with its object; a one-way trigger stays as it is.
  if (isPlaying && !isTrigger) TriggerAnimation();
}

void AnimationTrigger::TriggerAnimation() {
  isPlaying = isTrigger ? true : !isPlaying;
  Apply();
  additionalTriggerEvent.Invoke(isPlaying);
}

void AnimationTrigger::SetAnimationActive(bool active) {
  isPlaying = active;
  Apply();
}

}  // namespace showroom
