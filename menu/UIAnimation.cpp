/*
 * Sets a panel's animator flag and, on closing, switches objects off through delayed calls that
 * find their method by name, so the strings must match the method names.
 */
#include "menu/UIAnimation.h"

#include "engine/core/SceneObject.h"

namespace showroom {

Animator* UIAnimation::animator() {
  if (!_animator) _animator = GetComponent<Animator>();
  return _animator.Get();
}

void UIAnimation::Activate(bool active) {
  if (Animator* a = animator()) a->SetBool("Active", active);
  if (!active) Invoke("Disable", DISABLE_TIME);
}

// With a delay of 2 the flag drops after 2 s and the object goes off 0.3 s later.
void UIAnimation::DelayedDisable(float delay) { Invoke("DisableAnimation", delay); }

void UIAnimation::AditionalDisable(SceneObject* toDisable) { additionalDisable = toDisable; }

void UIAnimation::DisableAnimation() { Activate(false); }

void UIAnimation::Disable() {
  if (SceneObject* root = rootDisableObject.Get())
    root->SetActive(false);
  else
    gameObject()->SetActive(false);
  if (SceneObject* extra = additionalDisable.Get()) {
    extra->SetActive(false);
    additionalDisable = nullptr;
  }
}

}  // namespace showroom
