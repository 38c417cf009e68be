#pragma once

namespace showroom {

// Where the AR framework stands: availability first, then the running session.
enum class ARSessionState {
  None,                  // availability not asked yet
  Unsupported,           // this device has no AR
  CheckingAvailability,  // the check is running
  NeedsInstall,          // supported once the AR services are installed
  Installing,
  Ready,                 // supported, no session running
  SessionInitializing,   // session enabled, not tracking yet
  SessionTracking
};

const char* ARSessionStateName(ARSessionState s);

}  // namespace showroom
