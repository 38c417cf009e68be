#pragma once
#include <vector>

#include "engine/ar/ARPlane.h"
#include "engine/ar/ARProvider.h"
#include "engine/core/MathUtil.h"

namespace showroom::test {

// A supported device that tracks at once, its camera 1.4 m above the origin looking straight
// down (screen right is world +x, screen up world +z), over the planes in `planes`.
class TestFloorProvider : public ARProvider {
 public:
  static constexpr float HEIGHT = 1.4f;

  // A floor square of half size `half` centred on the origin.
  static ARPlane Floor(TrackableId id, float half) {
    ARPlane p;
    p.trackableId = id;
    p.extents = {half, half};
    p.boundary = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
    return p;
  }

  std::string Name() const override { return "test floor"; }
  void BeginAvailabilityCheck() override {}
  ARSessionState PollAvailability() override { return ARSessionState::Ready; }
  ARSessionState PollSession() override { return ARSessionState::SessionTracking; }
  ARPose CameraPose() const override { return {{0.f, HEIGHT, 0.f}, math::Euler(90.f, 0.f, 0.f)}; }
  const std::vector<ARPlane>& Planes() const override { return planes; }

  std::vector<ARPlane> planes;
};

}  // namespace showroom::test
