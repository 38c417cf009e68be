/*
 * Runs radio buttons over a static registry that both constructors join. A press on the Button
 * calls Activate, which walks the registry, drops destroyed entries and gives each group member in
 * an active hierarchy its new state through triggerEvent.
 */
#include "ButtonGroupItem.h"

#include "engine/ui/Button.h"

namespace showroom {

ButtonGroupItem::ButtonGroupItem() { buttons.emplace_back(this); }

// clickHooked_ is not copied, so the copy hooks its own Button.
ButtonGroupItem::ButtonGroupItem(const ButtonGroupItem& o)
    : Component(o),
      buttonGroupId(o.buttonGroupId),
      active(o.active),
      deactivatable(o.deactivatable),
      triggerEvent(o.triggerEvent),
      activateEvent(o.activateEvent) {
  buttons.emplace_back(this);
}

void ButtonGroupItem::InitializeButton() {
  if (clickHooked_) return;
  auto* button = GetComponent<Button>();
  if (!button) return;
  button->onClick.AddListener(Action<>::Of(this, &ButtonGroupItem::Activate));
  clickHooked_ = true;
}

void ButtonGroupItem::Activate() {
  // Listeners may add or remove members; walk by index from the end and re-check bounds.
  for (size_t k = buttons.size(); k-- > 0;) {
    if (k >= buttons.size()) continue;
    ButtonGroupItem* e = buttons[k].Get();
    if (!e) {
      buttons.erase(buttons.begin() + static_cast<std::ptrdiff_t>(k));
      continue;
    }
    if (!e->gameObject() || !e->gameObject()->activeInHierarchy() || e->buttonGroupId != buttonGroupId) continue;
    // Pressing the active member with deactivatable set fails this test, so it takes the else
    // branch, switches off and skips activateEvent.
    if (e == this && (!deactivatable || !active)) {
      e->active = true;
      activateEvent.Invoke();
    } else {
      e->active = false;
    }
    e->triggerEvent.Invoke(e->active);
  }
}

void ButtonGroupItem::Deactivate() {
  active = false;
  triggerEvent.Invoke(false);
}

}  // namespace showroom
