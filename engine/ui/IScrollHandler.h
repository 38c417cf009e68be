#pragma once
#include "engine/ui/IEventSystemHandler.h"

namespace showroom {

class PointerEventData;

// The scroll wheel turned over the object.
class IScrollHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnScroll(PointerEventData& eventData) = 0;
};

}  // namespace showroom
