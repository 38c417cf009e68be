/*
 * Drives option buttons from a menu level that arrives by events and from a static registry of
 * members. Each member listens while enabled and keeps its own currentLevel, which Activate reads
 * to decide whether a call opens level 1, applies the option or stops. Applying runs activateEvent
 * first, then reports the sibling index.
 */
#include "ButtonGroupItemUniversal.h"

#include "app/EventManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"

namespace showroom {

ButtonGroupItemUniversal::ButtonGroupItemUniversal() { buttons.emplace_back(this); }

ButtonGroupItemUniversal::ButtonGroupItemUniversal(const ButtonGroupItemUniversal& o)
    : Component(o),
      buttonGroupId(o.buttonGroupId),
      active(o.active),
      deactivatable(o.deactivatable),
      activateEvent(o.activateEvent) {
  buttons.emplace_back(this);
}

void ButtonGroupItemUniversal::InitializeButton() {
  if (clickHooked_) return;
  auto* button = GetComponent<Button>();
  if (!button) return;
  // The listener holds a weak reference and tests it, so a press after this member is destroyed
  // does nothing.
  Ref<ButtonGroupItemUniversal> self(this);
  button->onClick.AddListener(Action<>(this, "Activate(true)", [self] {
    if (self) self->Activate(true);
  }));
  clickHooked_ = true;
}

void ButtonGroupItemUniversal::OnEnable() {
  EventManager::StartListening("MenuLevelZero", Action<>::Of(this, &ButtonGroupItemUniversal::SetLevelZero));
  EventManager::StartListening("MenuLevelOne", Action<>::Of(this, &ButtonGroupItemUniversal::SetLevelOne));
}

void ButtonGroupItemUniversal::OnDisable() {
  EventManager::StopListening("MenuLevelZero", Action<>::Of(this, &ButtonGroupItemUniversal::SetLevelZero));
  EventManager::StopListening("MenuLevelOne", Action<>::Of(this, &ButtonGroupItemUniversal::SetLevelOne));
}

void ButtonGroupItemUniversal::ShowHighlight(bool on) {
  Transform* t = transform();
  if (!t || t->childCount() == 0) return;
  if (Transform* child = t->GetChild(0)) child->gameObject()->SetActive(on);
}

void ButtonGroupItemUniversal::ActiveteThisAndDeactivateOther(bool now) {
  active = true;
  if (now) ShowHighlight(true);
  // Deactivate may run scene code (hiding a child); copy so a new member cannot invalidate the walk.
  auto members = buttons;
  for (auto& ref : members) {
    ButtonGroupItemUniversal* e = ref.Get();
    if (!e || e == this || e->buttonGroupId != buttonGroupId) continue;  // destroyed members are skipped
    e->Deactivate();
  }
}

void ButtonGroupItemUniversal::Activate(bool manually) {
  // The choice is recorded before the level checks, so this member becomes active and the others
  // in its group inactive even when the call returns early.
  ActiveteThisAndDeactivateOther(false);
  if (manually) {
    if (currentLevel == 0) {
      groupCallback(buttonGroupId);
      EventManager::TriggerEvent("SetMenuLevelOne");
    }
    // The level is read again: if a listener set it to 1 during the trigger above, the same tap
    // goes on to apply the option; if it is still 0, the tap ends here.
    if (currentLevel != 1) return;
  } else if (currentLevel != 0) {
    return;
  }
  activateEvent.Invoke();
  activeElementCallback(transform()->GetSiblingIndex());
  // Repeated after the callbacks, so another group member they activated is switched off again,
  // and the highlight goes on.
  if (manually) ActiveteThisAndDeactivateOther(true);
}

void ButtonGroupItemUniversal::Deactivate() {
  active = false;
  ShowHighlight(false);
}

void ButtonGroupItemUniversal::SetLevelOne() {
  currentLevel = 1;
  ShowHighlight(active);
}

void ButtonGroupItemUniversal::SetLevelZero() {
  currentLevel = 0;
  ShowHighlight(false);
}

}  // namespace showroom
