#pragma once
#include <memory>
#include <string>

#include "ARSessionState.h"

namespace showroom {

// The device side of AR: answers the availability check and drives a session. Polled once per
// frame from the main thread; providers never block.
class ARProvider {
 public:
  virtual ~ARProvider() = default;
  virtual std::string Name() const = 0;
  // A new availability check begins.
  virtual void BeginAvailabilityCheck() = 0;
  // The state the check ends in, or CheckingAvailability while it is still running.
  virtual ARSessionState PollAvailability() = 0;
  // A session was enabled on a supported device.
  virtual void BeginSession() {}
  // SessionInitializing while the session is starting, then SessionTracking.
  virtual ARSessionState PollSession() = 0;
};

}  // namespace showroom
