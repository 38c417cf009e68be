#pragma once
#include <memory>
#include <string>

#include "ARProvider.h"
#include "ARSessionState.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Component.h"

namespace showroom {

// The AR session component. Availability and session state are process-wide (there is one
// device), the component only says whether a session should run: enabling it on a supported
// device starts a session, disabling it stops it.
class ARSession : public Component {
 public:
  // Starts the availability check when it was never asked (state None) and answers an operation
  // that is done once the check has ended; in any other state it is done at once. The check
  // advances when the operation is polled (a routine waiting for it polls once per frame).
  static std::shared_ptr<AsyncOperation> CheckAvailability();

  static ARSessionState state() { return state_; }
  static bool IsTracking() { return state_ == ARSessionState::SessionTracking; }
  // Lets the provider's world move on by this frame's time, once per frame however many AR
  // components ask (the session, the camera, the services), so their order does not matter.
  static void AdvanceFrame();
  static ARProvider& Provider();
  // Replaces the provider and forgets the state (back to None). Null restores the default.
  static void SetProvider(std::unique_ptr<ARProvider> provider);
  // Back to the unsupported provider and state None (tests, new runs).
  static void Reset();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  friend class ARAvailabilityOperation;
  static void PollCheck();
  static inline ARSessionState state_ = ARSessionState::None;
  static inline int checkGeneration_ = 0;
  static inline int lastPollFrame_ = -1;
  static inline int lastAdvanceFrame_ = -1;
};

// Chooses the process-wide provider by name: "unsupported" (default) or "simulated".
// Unknown names are refused with an error line and leave the provider as it was.
bool SetArProvider(const std::string& name);

void RegisterArTypes();

}  // namespace showroom
