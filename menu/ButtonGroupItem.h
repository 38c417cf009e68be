#pragma once
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/core/Ref.h"

namespace showroom {

// A radio button: choosing a member makes it the active one of its group and tells every
// member whether it is active now.
class ButtonGroupItem : public Component {
 public:
  ButtonGroupItem();
  ButtonGroupItem(const ButtonGroupItem& o);

  int buttonGroupId = 0;
  bool active = false;
  // Choosing the active member again switches it off.
  bool deactivatable = false;
  // Told the member's new state at every choice in its group.
  BoolEvent triggerEvent;
  // Run when this member is chosen.
  VoidEvent activateEvent;

  void Awake() override { InitializeButton(); }

  void InitializeButton();
  void Activate();
  void Deactivate();
  void SetActivateEvent(Action<> newEvent) { activateEvent.AddListener(std::move(newEvent)); }
  void RemoveAllListeners() { activateEvent.RemoveAllListeners(); }

  // Members currently registered (destroyed ones until the next walk drops them).
  static size_t RegistrySize() { return buttons.size(); }

 private:
  static inline std::vector<Ref<ButtonGroupItem>> buttons;
  bool clickHooked_ = false;
};

}  // namespace showroom
