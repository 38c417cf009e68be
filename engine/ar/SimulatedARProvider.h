#pragma once
#include "ARProvider.h"

namespace showroom {

// Pretends to be a supported device: the availability check and the session start each take
// a few polls (one per frame), as on a phone.
class SimulatedARProvider : public ARProvider {
 public:
  static constexpr const char* NAME = "simulated";
  static constexpr int CHECK_FRAMES = 3;
  static constexpr int SESSION_START_FRAMES = 2;

  std::string Name() const override { return NAME; }
  void BeginAvailabilityCheck() override { checkPolls_ = 0; }
  ARSessionState PollAvailability() override {
    return ++checkPolls_ >= CHECK_FRAMES ? ARSessionState::Ready : ARSessionState::CheckingAvailability;
  }
  void BeginSession() override { sessionPolls_ = 0; }
  ARSessionState PollSession() override {
    return ++sessionPolls_ >= SESSION_START_FRAMES ? ARSessionState::SessionTracking
                                                   : ARSessionState::SessionInitializing;
  }

 private:
  int checkPolls_ = 0;
  int sessionPolls_ = 0;
};

}  // namespace showroom
