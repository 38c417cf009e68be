#pragma once

namespace showroom {

// Base of the handler kinds the event system sends pointer events to.
class IEventSystemHandler {
 public:
  virtual ~IEventSystemHandler() = default;
};

}  // namespace showroom
