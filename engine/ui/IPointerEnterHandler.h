#pragma once
#include "engine/ui/IEventSystemHandler.h"

namespace showroom {

class PointerEventData;

// The pointer moved onto the object (or one below it).
class IPointerEnterHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

}  // namespace showroom
