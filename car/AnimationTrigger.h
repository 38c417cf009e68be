#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/EventList.h"

namespace showroom {

// Drives a boolean parameter of several animators from event lists: a toggle, or (isTrigger)
// a switch that only ever turns on. Absent animators are skipped.
class AnimationTrigger : public Component {
 public:
  std::vector<Ref<Animator>> animators;
  bool isTrigger = false;
  std::string triggerPropertyName = "IsActive";
  BoolEvent additionalTriggerEvent;

  void Start() override;
  void OnDisable() override;

  void TriggerAnimation();
  // Sets the state without invoking additionalTriggerEvent.
  void SetAnimationActive(bool active);

  bool IsPlaying() const { return isPlaying; }

 private:
  void Apply();
  bool isPlaying = false;
};

}  // namespace showroom
