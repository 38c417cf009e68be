#pragma once
#include "engine/core/EventList.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"

namespace showroom {

// Runs its click event list when tapped while interactable.
class Button : public Selectable, public IPointerClickHandler {
 public:
  EventList<> onClick;

  void OnPointerClick(PointerEventData& eventData) override;
  // A click from code: same checks as a tap.
  void Press();
};

}  // namespace showroom
