#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace showroom {

// Opens and closes a UI panel through its animator's bool "Active", and switches the panel off
// once the closing animation has had time to play.
class UIAnimation : public Component {
 public:
  // What a close switches off; absent means this component's own object.
  Ref<SceneObject> rootDisableObject;

  UIAnimation() = default;
  UIAnimation(const UIAnimation& o) : Component(o), rootDisableObject(o.rootDisableObject) {}

  // The animator on this object, looked up once.
  Animator* animator();

  // Opening does not activate the object; the caller does that.
  void Activate(bool active);
  void DelayedDisable(float delay);
  // One more object to switch off at the next switch-off only.
  void AditionalDisable(SceneObject* toDisable);

  // Delayed-call targets.
  void DisableAnimation();
  void Disable();

  float DisableTime() const { return DISABLE_TIME; }
  SceneObject* PendingAdditionalDisable() const { return additionalDisable.Get(); }

 private:
  float DISABLE_TIME = 0.3f;
  Ref<Animator> _animator;
  Ref<SceneObject> additionalDisable;
};

}  // namespace showroom
