/*
 * Clicks from buttons other than the left are dropped before Press checks the state and fires
 * onClick.
 */
#include "Button.h"

#include "engine/ui/PointerEventData.h"

namespace showroom {

void Button::Press() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  Press();
}

}  // namespace showroom
