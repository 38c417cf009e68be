/*
 * Moves a part between the rest pose captured at start and an end pose by linear interpolation,
 * with one timer serving both directions. A press rewinds that timer, and the per-frame update
 * advances it and writes the pose. A pointer release presets the timer instead, so that the way
 * back begins at the present pose.
 */
#include "car/PressTransformChange.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace showroom {

namespace {
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * t; }

// Where `current` lies on the way from `from` to `to`, 0..1 (projected on that path).
float CoveredOn(const glm::vec3& from, const glm::vec3& to, const glm::vec3& current) {
  const glm::vec3 path = to - from;
  const float len2 = glm::dot(path, path);
  // Equal ends leave no path to project on; the negative result tells the caller to try its next
  // measure.
  if (!(len2 > 0.f)) return -1.f;
  return std::clamp(glm::dot(current - from, path) / len2, 0.f, 1.f);
}
}  // namespace

void PressTransformChange::Start() {
  audioSource = GetComponent<AudioSource>();
  originalPosition = transform()->localPosition();
  originalRotation = transform()->localEulerAngles();
  // Seeded with the rest angles so that a release before any rotation was applied still has a pose
  // to measure.
  appliedRotation_ = originalRotation;
  // A full timer means the transition is over, so an unpressed part stays in its rest pose.
  transformTimer = transformTime;
  waitBeforeUnpressTimer = 0.f;
}

float PressTransformChange::Share() const {
  if (!(transformTime > 0.f)) return 1.f;
  return std::clamp(transformTimer / transformTime, 0.f, 1.f);
}

void PressTransformChange::PlayClip(const Ref<AudioClip>& clip) {
  AudioSource* source = audioSource.Get();
  if (!source) return;
  source->Stop();
  // The clip is assigned even when absent, so an unset sound leaves the source silent instead of
  // repeating the previous one.
  source->clip = clip;
  if (clip) source->Play();
}

void PressTransformChange::TransformEvent() {
  Ref<AudioClip> clip;
  if (mouseUpUnpress) {
    isPressed = true;
    clip = onClip;
  } else {
    clip = isPressed ? offClip : onClip;
    isPressed = !isPressed;
  }
  PlayClip(clip);
  triggerEvent.Invoke(isPressed);
  transformTimer = 0.f;
}

float PressTransformChange::ReturnShareCovered() const {
  // The way back runs from the pressed pose to the rest pose: its covered share is how far the
  // pose is from the pressed one, along the whole path of what moves.
  if (position) {
    const float f = CoveredOn(endPosition, originalPosition, transform()->localPosition());
    if (f >= 0.f) return f;
  }
  if (rotation) {
    const float f = CoveredOn(endRotation, originalRotation, appliedRotation_);
    if (f >= 0.f) return f;
  }
  return 1.f - Share();  // nothing moves: the time already spent on the press
}

void PressTransformChange::OnMouseUp() {
  if (autoUnpress || !mouseUpUnpress) return;
  isPressed = false;
  float f;
  const float x = transform()->localPosition().x;
  // With rest x 0, end x 2 and the part at 1.5, f is (2 - 1.5) / 2 = 0.25; at a transformTime of 1
  // the timer becomes 0.25, and the return lerp gives 2 - 2 * 0.25 = 1.5, so nothing jumps.
  if (position && endPosition.x != originalPosition.x)
    f = std::clamp((endPosition.x - x) / (endPosition.x - originalPosition.x), 0.f, 1.f);
  else
    f = ReturnShareCovered();
  transformTimer = f * transformTime;
}

void PressTransformChange::Update() {
  const float dt = Time::deltaTime;
  if (transformTimer <= transformTime && (!autoUnpress || waitBeforeUnpressTimer >= waitBeforeUnpressTime))
    transformTimer += dt;
  else
    waitBeforeUnpressTimer += dt;

  bool released = !isPressed;
  // The automatic release clears both timers: the wait runs first while the transition timer
  // stands still, then the return begins. With times of 1 and 0.1 the part travels for 1 s, holds
  // for 0.1 s and returns in 1 s.
  if (autoUnpress && isPressed && transformTimer >= transformTime) {
    isPressed = false;
    transformTimer = 0.f;
    waitBeforeUnpressTimer = 0.f;
    released = true;
  }

  Transform* t = transform();
  const float s = Share();
  if (!released) {
    if (position) t->SetLocalPosition(Lerp(originalPosition, endPosition, s));
    if (rotation) {
      appliedRotation_ = Lerp(originalRotation, endRotation, s);
      t->SetLocalEulerAngles(appliedRotation_);
    }
    return;
  }
  if (waitBeforeUnpressTimer < waitBeforeUnpressTime) return;
  if (position) t->SetLocalPosition(Lerp(endPosition, originalPosition, s));
  if (rotation) {
    appliedRotation_ = Lerp(endRotation, originalRotation, s);
    t->SetLocalEulerAngles(appliedRotation_);
  }
}

}  // namespace showroom
