#include "ScrollRectSnap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "menu/FadeHandler.h"
#include "menu/FadeHandlerDoubleSide.h"
#include "menu/IFadeble.h"
#include "menu/ScrollRectEx.h"

namespace showroom {

void ScrollRectSnap::Awake() { FindParts(); }

// The scroll view and its content, found on creation; looked up again while missing (a list
// built in code may get its content after this component).
bool ScrollRectSnap::FindParts() {
  if (!scrollRect) scrollRect = Ref<ScrollRectEx>(GetComponent<ScrollRectEx>());
  if (!contentRectTransform && scrollRect) contentRectTransform = scrollRect->content;
  return bool(contentRectTransform);
}

void ScrollRectSnap::Update() {
  if (movementNeeded) MovementStep();
}

void ScrollRectSnap::MovementStep() {
  if (!FindParts()) return;
  float dt = Time::deltaTime;
  glm::vec2 p = contentRectTransform->anchoredPosition();
  float a = std::clamp(speed * dt, 0.f, 1.f);
  contentRectTransform->SetAnchoredPosition({p.x + (targetPosition - p.x) * a, p.y});
  speed += dt;
  float x = contentRectTransform->anchoredPosition().x;
  if (std::abs(x - targetPosition) < 0.05f) {
    if (!turboScroll) {
      if (fadeHandler) fadeHandler->HideObjectsOutOfRange();
      movementNeeded = false;
      // Ties go to the even element (the default rounding mode).
      if (actionOnSnap) actionOnSnap(step > 0.f ? static_cast<int>(std::abs(std::nearbyint(x / step))) : 0);
    }
    turboScroll = false;
  }
}

void ScrollRectSnap::InitFadableObjects() {
  if (!FindParts()) return;
  std::vector<IFadeble*> elements = contentRectTransform->gameObject()->GetComponentsInChildren<IFadeble>(false);
  if (doubleSideFade)
    fadeHandler = std::make_unique<FadeHandlerDoubleSide>(std::move(elements));
  else
    fadeHandler = std::make_unique<FadeHandler>(std::move(elements));
}

void ScrollRectSnap::SetTargetByIndex(int targetIndex, float yPos) {
  if (targetIndex == -1 || !FindParts()) return;
  contentRectTransform->SetAnchoredPosition({step * -float(targetIndex), 0.f});
  movementNeeded = true;
  turboScroll = true;
  targetPosition = step * -float(targetIndex);
}

void ScrollRectSnap::ResetVisibility() {
  if (fadeHandler) fadeHandler->ResetFades();
}

void ScrollRectSnap::OnBeingMoved() {
  if (!IsEnabled() || !fadeHandler || !FindParts()) return;
  fadeHandler->OnMove(contentRectTransform->anchoredPosition().x, step);
}

void ScrollRectSnap::OnBeginDrag(PointerEventData&) {
  // A glide under way carries on, towards where the drag began.
  if (FindParts()) targetPosition = contentRectTransform->anchoredPosition().x;
}

void ScrollRectSnap::OnDrag(PointerEventData&) {}

void ScrollRectSnap::OnEndDrag(PointerEventData&) { CalculateTergetPosition(); }

void ScrollRectSnap::CalculateTergetPosition() {
  // Elements need a positive distance between them to be found at all.
  if (!FindParts() || !(step > 0.f)) return;
  movementNeeded = true;
  // Before the elements are collected there is no movement direction: no lean.
  int direction = fadeHandler ? fadeHandler->SlideOffsetHelper() : 0;
  float k = (contentRectTransform->anchoredPosition().x - slideOffset * float(direction)) / step;
  float v = std::nearbyint(k) * step;
  auto* view = scrollRect->gameObject()->GetComponent<RectTransform>();
  float viewWidth = view ? view->sizeDelta().x : 0.f;
  float lower = (actionOnSnap ? viewWidth : 0.f) - contentRectTransform->sizeDelta().x;
  if (v < lower)
    targetPosition = lower;
  else if (v > 0.f)
    targetPosition = 0.f;
  else
    targetPosition = v;
}

}  // namespace showroom
