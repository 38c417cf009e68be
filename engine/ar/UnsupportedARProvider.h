#pragma once
#include "ARProvider.h"

namespace showroom {

// Desktop default: no AR framework, the check ends unsupported at once.
class UnsupportedARProvider : public ARProvider {
 public:
  static constexpr const char* NAME = "unsupported";
  std::string Name() const override { return NAME; }
  void BeginAvailabilityCheck() override {}
  ARSessionState PollAvailability() override { return ARSessionState::Unsupported; }
  ARSessionState PollSession() override { return ARSessionState::Unsupported; }
};

}  // namespace showroom
