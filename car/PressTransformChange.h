#pragma once

#include <glm/vec3.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/EventList.h"

namespace showroom {

// A part that moves into a pressed pose and back (a button, a lever, a switch), with click
// sounds. Three ways to return: when the pointer that pressed its collider lifts (mouse-up),
// by itself after a hold (autoUnpress), or on the next press (toggle, both false).
class PressTransformChange : public Component {
 public:
  bool autoUnpress = false;
  bool mouseUpUnpress = true;
  bool position = false;
  bool rotation = false;
  float transformTime = 1.f;  // above 0; 0 or less jumps to the end pose
  float waitBeforeUnpressTime = 0.1f;
  glm::vec3 endPosition{0.f};
  glm::vec3 endRotation{0.f};
  Ref<AudioClip> onClip;
  Ref<AudioClip> offClip;
  BoolEvent triggerEvent;

  // State, found or captured before the first frame.
  Ref<AudioSource> audioSource;
  glm::vec3 originalPosition{0.f};
  glm::vec3 originalRotation{0.f};
  bool isPressed = false;
  float transformTimer = 0.f;
  float waitBeforeUnpressTimer = 0.f;

  // The press: sets (mouse-up) or flips (toggle) the pressed state, plays its clip, tells
  // triggerEvent and restarts the transition.
  void TransformEvent();
  void ActivateTrigger() { TransformEvent(); }
  void PlayClip(const Ref<AudioClip>& clip);

  void Start() override;
  void Update() override;
  // The pointer that pressed the collider lifted: a mouse-up part starts back from where it is.
  void OnMouseUp() override;

 private:
  float Share() const;
  // Share of the return path already covered, for a part that moves nothing along x.
  float ReturnShareCovered() const;
  glm::vec3 appliedRotation_{0.f};  // the Euler angles last set, unwrapped (as lerped)
};

}  // namespace showroom
