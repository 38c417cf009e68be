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

// The states in which a session runs or can be started at once: Ready and the two session
// states. Not None (a check that was abandoned, e.g. by a provider reset), not a check still
// running, and not the install states: this engine starts sessions only from Ready.
bool ARSessionCanRun(ARSessionState s);

}  // namespace showroom
