/*
 * Turns pointer and selection state into a colour tint on a graphic. The pointer handlers set two
 * flags, currentSelectionState ranks them together with interactability and the event system's
 * selection, and DoStateTransition starts the fade to the matching colour. Update repeats the
 * ranking to catch changes that arrive without a pointer event, and it also advances the running
 * fade.
 */
#include "Selectable.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"

namespace showroom {

Selectable::Selectable() = default;

void Selectable::SetColors(const ColorBlock& block) {
  colors_ = block;
  DoStateTransition(currentSelectionState(), false);
}

bool Selectable::IsInteractable() const {
  if (!interactable) return false;
  // The walk starts at this object itself. A group that ignores its parents ends it only after the
  // other groups on the same object were checked, so one of those can still forbid interaction.
  for (SceneObject* o = gameObject(); o; o = o->parent()) {
    bool stop = false;
    for (auto* g : o->GetComponents<CanvasGroup>())
      if (g->IsEnabled()) {
        if (!g->interactable) return false;
        if (g->ignoreParentGroups) stop = true;
      }
    if (stop) break;
  }
  return true;
}

Selectable::SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
  EventSystem* es = EventSystem::current();
  bool selected = es && es->currentSelectedGameObject() == gameObject();
  // A press that slid off the element still shows as pressed while the object is selected: down,
  // not inside and selected gives Pressed, not Selected.
  if (pointerDown_ && selected) return SelectionState::Pressed;
  if (pointerInside_) return SelectionState::Highlighted;
  if (selected) return SelectionState::Selected;
  return SelectionState::Normal;
}

Graphic* Selectable::Target() const {
  if (Graphic* g = targetGraphic.Get()) return g;
  return GetComponent<Graphic>();
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
  // Recorded before the early returns, so that Update does not see a difference and start the
  // transition again each frame when there is no tint or no graphic.
  shown_ = state;
  shownOnce_ = true;
  if (transition != Transition::ColorTint) return;
  Graphic* g = Target();
  if (!g) return;
  Color c;
  switch (state) {
    case SelectionState::Normal: c = colors_.normalColor; break;
    case SelectionState::Highlighted: c = colors_.highlightedColor; break;
    case SelectionState::Pressed: c = colors_.pressedColor; break;
    case SelectionState::Selected: c = colors_.selectedColor; break;
    case SelectionState::Disabled: c = colors_.disabledColor; break;
  }
  g->CrossFadeColor(c * colors_.colorMultiplier, instant ? 0.f : colors_.fadeDuration);
}

void Selectable::Awake() { DoStateTransition(currentSelectionState(), true); }
void Selectable::OnEnable() { DoStateTransition(currentSelectionState(), true); }

void Selectable::OnDisable() {
  // Without this, a hover or press held at the moment of disabling would show again in OnEnable.
  pointerInside_ = pointerDown_ = false;
  DoStateTransition(SelectionState::Normal, true);
}

void Selectable::Update() {
  // Interactability can change from outside (canvas groups, the flag itself).
  SelectionState s = currentSelectionState();
  if (!shownOnce_ || s != shown_) DoStateTransition(s, false);
  if (Graphic* g = Target()) g->UpdateTint(Time::unscaledDeltaTime);
}

void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  // The selection is set before the state is computed below, which reads it.
  if (IsInteractable())
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
  pointerDown_ = true;
  DoStateTransition(currentSelectionState(), false);
}

void Selectable::OnPointerUp(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  pointerDown_ = false;
  DoStateTransition(currentSelectionState(), false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
  pointerInside_ = true;
  DoStateTransition(currentSelectionState(), false);
}

void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  DoStateTransition(currentSelectionState(), false);
}

}  // namespace showroom
