#pragma once
#include "engine/ui/IEventSystemHandler.h"

namespace showroom {

class PointerEventData;

// A press began on a draggable object; a drag may follow.
class IInitializePotentialDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};

}  // namespace showroom
