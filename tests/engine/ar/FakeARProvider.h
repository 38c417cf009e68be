#pragma once
#include <vector>

#include "engine/ar/ARProvider.h"
#include "engine/ar/ARSession.h"
#include "engine/core/Scene.h"
#include "engine/platform/TestHarness.h"

namespace showroom::test {

// A device whose trackables and camera the test sets directly; it is supported and tracks after
// the first poll of each step.
class FakeARProvider : public ARProvider {
 public:
  std::vector<ARPlane> planes;
  std::vector<glm::vec3> points;
  ARPose pose;
  ARCameraIntrinsics intrinsics;
  ARCameraImage image;
  int updates = 0;

  std::string Name() const override { return "fake"; }
  void BeginAvailabilityCheck() override {}
  ARSessionState PollAvailability() override { return ARSessionState::Ready; }
  ARSessionState PollSession() override { return ARSessionState::SessionTracking; }
  void Update(float) override { ++updates; }
  ARPose CameraPose() const override { return pose; }
  ARCameraIntrinsics Intrinsics() const override { return intrinsics; }
  const ARCameraImage* CameraImage() override { return image.width > 0 ? &image : nullptr; }
  const std::vector<ARPlane>& Planes() const override { return planes; }
  const std::vector<glm::vec3>& FeaturePoints() const override { return points; }
};

// A square floor plane of half size `half` centred at `c` (y up).
inline ARPlane SquarePlane(TrackableId id, glm::vec3 c, float half) {
  ARPlane p;
  p.trackableId = id;
  p.pose.position = c;
  p.boundary = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
  p.extents = glm::vec2(half);
  return p;
}

// Installs `provider` and steps until its session tracks; returns the session's object.
inline SceneObject* StartTracking(TestHarness& h, std::unique_ptr<ARProvider> provider) {
  ARSession::SetProvider(std::move(provider));
  SceneObject* o = h.scene().CreateObject("AR Session");
  o->AddComponent<ARSession>();
  // The check advances while someone waits for it, as start-up code does.
  auto check = ARSession::CheckAvailability();
  h.StepUntil([&] { return check->IsDone() && ARSession::IsTracking(); }, 30);
  return o;
}

}  // namespace showroom::test
