#pragma once
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/core/Ref.h"

namespace showroom {

// The option button of the two-level menu. At level 0 a tap opens level 1 for its group and a
// snap of its list applies the option; at level 1 a tap applies the option and marks it with
// the highlight child (the first child).
class ButtonGroupItemUniversal : public Component {
 public:
  ButtonGroupItemUniversal();
  ButtonGroupItemUniversal(const ButtonGroupItemUniversal& o);

  int buttonGroupId = 0;
  bool active = false;
  bool deactivatable = false;  // kept for scene files; this kind never switches itself off
  VoidEvent activateEvent;
  // Told the member's sibling index when it is applied.
  Action<int> activeElementCallback;
  // Told buttonGroupId when a tap at level 0 opens level 1.
  Action<int> groupCallback;

  void Awake() override { InitializeButton(); }
  void OnEnable() override;
  void OnDisable() override;

  void InitializeButton();
  void Activate(bool manually);
  void Deactivate();
  void SetActivateEvent(Action<> newEvent) { activateEvent.AddListener(std::move(newEvent)); }
  void RemoveAllListeners() { activateEvent.RemoveAllListeners(); }

 private:
  void SetLevelOne();
  void SetLevelZero();
  void ActiveteThisAndDeactivateOther(bool now);
  void ShowHighlight(bool on);

  static inline std::vector<Ref<ButtonGroupItemUniversal>> buttons;
  int currentLevel = 0;
  bool clickHooked_ = false;
};

}  // namespace showroom
