#pragma once

#include "engine/core/Component.h"
#include "engine/core/EventList.h"

namespace showroom {

// Holds an event list for the scene's wiring; nothing in the system invokes it.
class EventContainer : public Component {
 public:
  VoidEvent containedEvent;
};

}  // namespace showroom
