#pragma once
#include "engine/ui/IEventSystemHandler.h"

namespace showroom {

class PointerEventData;

// A press began on the object.
class IPointerDownHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

}  // namespace showroom
