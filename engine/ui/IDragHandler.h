#pragma once
#include "engine/ui/IEventSystemHandler.h"

namespace showroom {

class PointerEventData;

// The pointer moved during a drag.
class IDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnDrag(PointerEventData& eventData) = 0;
};

}  // namespace showroom
