/*
 * Turns the end of a drag or a pause in wheel input into a target position, then moves the content
 * towards it a little each frame. The callers only set targetPosition and movementNeeded; Update
 * does the moving. InitFadable has to run before fading or moving to an element by index has any
 * effect.
 */
#include "ScrollSnapSimple.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "menu/FadeHandlerDoubleSide.h"
#include "menu/IFadeble.h"

namespace showroom {

namespace {
constexpr float kWheelSnapDelay = 0.2f;
constexpr float kStartSpeed = 5.f;
}  // namespace

void ScrollSnapSimple::Awake() { FindParts(); }

bool ScrollSnapSimple::FindParts() {
  if (!scrollRect) scrollRect = Ref<ScrollRect>(GetComponent<ScrollRect>());
  if (!contentRectTransform && scrollRect) contentRectTransform = scrollRect->content;
  return bool(contentRectTransform);
}

void ScrollSnapSimple::Update() {
  // The timer starts at 0.2, so one snap is also computed shortly after the list first runs,
  // without any wheel input.
  if (timer > 0.f) {
    timer -= Time::deltaTime;
    if (timer <= 0.f) CalculateTargetPosition();
  }
  if (movementNeeded) MovementStep();
}

void ScrollSnapSimple::MovementStep() {
  if (!FindParts()) return;
  float dt = Time::deltaTime;
  glm::vec2 p = contentRectTransform->anchoredPosition();
  // At speed 5 and a 0.02 s frame this is 0.1, so a gap of 100 shrinks to 90. The clamp keeps a
  // long frame from overshooting the target.
  float a = std::clamp(speed * dt, 0.f, 1.f);
  contentRectTransform->SetAnchoredPosition({p.x + (targetPosition - p.x) * a, p.y + (0.f - p.y) * a});
  speed += dt;
  if (std::abs(contentRectTransform->anchoredPosition().x - targetPosition) < 0.05f) movementNeeded = false;
}

// With step 450, content at -700 is -1.56 steps, which rounds to -2 and gives a target of -900.
void ScrollSnapSimple::CalculateTargetPosition() {
  if (!FindParts() || !(step > 0.f)) return;
  speed = kStartSpeed;
  movementNeeded = true;
  // The nearest element; ties go to the even one (the default rounding mode).
  targetPosition = std::nearbyint(contentRectTransform->anchoredPosition().x / step) * step;
}

void ScrollSnapSimple::SetElementToTheMiddleByIndex(int elementIndex) {
  // Without collected elements there is no element in focus to measure from.
  if (!fadeHandlerDoubleSided) return;
  // Relative to the target, not the current position: with element 3 in focus at -1350, asking for
  // element 1 adds 2 * 450 and gives -450.
  targetPosition += step * float(fadeHandlerDoubleSided->IndexOfElementInTheMiddle() - elementIndex);
  speed = kStartSpeed;
  movementNeeded = true;
}

void ScrollSnapSimple::SnapToPoint(glm::vec3 point) {
  targetPosition = point.x;
  movementNeeded = true;
}

void ScrollSnapSimple::OnValuChanged() {
  if (!fadeHandlerDoubleSided || !FindParts()) return;
  fadeHandlerDoubleSided->OnMove(contentRectTransform->anchoredPosition().x, step);
}

void ScrollSnapSimple::InitFadable() {
  if (!gameObject()) return;
  fadeHandlerDoubleSided =
      std::make_unique<FadeHandlerDoubleSide>(gameObject()->GetComponentsInChildren<IFadeble>(false));
}

void ScrollSnapSimple::OnBeginDrag(PointerEventData&) {
  if (FindParts()) targetPosition = contentRectTransform->anchoredPosition().x;
}

void ScrollSnapSimple::OnDrag(PointerEventData&) {}

void ScrollSnapSimple::OnEndDrag(PointerEventData&) { CalculateTargetPosition(); }

void ScrollSnapSimple::OnScroll(PointerEventData&) {
  // A running glide would pull against the wheel, so it stops until the timer has run out.
  movementNeeded = false;
  timer = kWheelSnapDelay;
}

}  // namespace showroom
