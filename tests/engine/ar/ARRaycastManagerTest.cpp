/*
 * Checks AR raycasts at two levels. The free functions are given planes, points and rays directly,
 * so hit kinds, order and distances can be worked out by hand. The ARRaycastManager tests go the
 * whole way, from a screen point through the device's pose to the planes of the running session,
 * first with a fake provider and then with the simulated room. Session and screen size are static
 * state, which the fixture sets before and restores after each test.
 */
#include "engine/ar/ARRaycastManager.h"

#include <gtest/gtest.h>

#include "FakeARProvider.h"
#include "engine/ar/ARRaycast.h"
#include "engine/ar/SimulatedARProvider.h"
#include "engine/core/MathUtil.h"
#include "engine/render/Screen.h"

namespace showroom {
namespace {

using test::FakeARProvider;
using test::SquarePlane;

// The direction has length 1, so a hit's distance equals the height fallen.
Ray Down(glm::vec3 from) { return Ray{from, glm::vec3(0.f, -1.f, 0.f)}; }

// A plane at the origin whose polygon is a diamond inside its 1 m x 1 m bounds: the corners of
// the bounds are outside the polygon, points beyond the bounds only on the infinite plane.
ARPlane Diamond() {
  ARPlane p;
  p.trackableId = 7;
  // Corners are (x, z) in the plane's own frame. A point is inside when |x| + |z| is below 1,
  // while the bounds allow 1 in each axis: (0.9, 0.9) sums to 1.8 and lies outside the polygon but
  // inside the bounds.
  p.boundary = {{0.f, -1.f}, {1.f, 0.f}, {0.f, 1.f}, {-1.f, 0.f}};
  p.extents = glm::vec2(1.f);
  return p;
}

// One plane gives at most one hit, labelled with the tightest kind that both contains the point
// and is in the mask: polygon before bounds before infinity. At the centre the three all apply, so
// the mask alone decides the label; at (3, 0) just infinity is left.
TEST(ARRaycastTest, PolygonBoundsAndInfinityByMask) {
  struct Case {
    const char* name;
    glm::vec2 at;  // x, z above which the ray starts
    TrackableType mask;
    TrackableType expected;  // None: no hit
  };
  const TrackableType P = TrackableType::PlaneWithinPolygon, B = TrackableType::PlaneWithinBounds,
                      I = TrackableType::PlaneWithinInfinity, N = TrackableType::None;
  const Case cases[] = {
      {"centre, all", {0.f, 0.f}, TrackableType::All, P},
      {"centre, bounds only", {0.f, 0.f}, B, B},
      {"centre, infinity only", {0.f, 0.f}, I, I},
      {"bounds corner, all", {0.9f, 0.9f}, TrackableType::All, B},
      {"bounds corner, polygon only", {0.9f, 0.9f}, P, N},
      {"bounds corner, polygon or infinity", {0.9f, 0.9f}, P | I, I},
      {"beyond the bounds, all", {3.f, 0.f}, TrackableType::All, I},
      {"beyond the bounds, polygon or bounds", {3.f, 0.f}, P | B, N},
      {"centre, kinds that are not planes", {0.f, 0.f}, TrackableType::PlaneEstimated | TrackableType::Image | TrackableType::Face, N},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ARRaycastHit> hits;
    ARRaycastTrackables(Down({c.at.x, 2.f, c.at.y}), c.mask, {Diamond()}, {}, hits);
    if (c.expected == N) {
      EXPECT_TRUE(hits.empty());
      continue;
    }
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].hitType, c.expected);
    EXPECT_EQ(hits[0].trackableId, 7u);
    EXPECT_NEAR(hits[0].distance, 2.f, 1e-5f);
    EXPECT_NEAR(hits[0].pose.position.x, c.at.x, 1e-5f);
    EXPECT_NEAR(hits[0].pose.position.y, 0.f, 1e-5f);
    EXPECT_NEAR(hits[0].pose.position.z, c.at.y, 1e-5f);
  }
}

// The mask allows hits on the infinite plane, so an empty result comes from the direction of the
// ray and not from missing the polygon.
TEST(ARRaycastTest, PlanesAreHitFromTheirFrontOnlyAndInFrontOfTheRay) {
  std::vector<ARRaycastHit> hits;
  ARRaycastTrackables(Ray{{0.f, -1.f, 0.f}, {0.f, 1.f, 0.f}}, TrackableType::All, {Diamond()}, {}, hits);
  EXPECT_TRUE(hits.empty()) << "from below a floor";
  ARRaycastTrackables(Ray{{0.f, 1.f, 0.f}, {0.f, 1.f, 0.f}}, TrackableType::All, {Diamond()}, {}, hits);
  EXPECT_TRUE(hits.empty()) << "floor behind the ray";
  ARRaycastTrackables(Ray{{0.f, 1.f, 0.f}, {1.f, 0.f, 0.f}}, TrackableType::All, {Diamond()}, {}, hits);
  EXPECT_TRUE(hits.empty()) << "parallel";
}

TEST(ARRaycastTest, HitsComeNearestFirstAcrossPlanesAndPoints) {
  // A table top above a floor, a feature point between them; the floor plane listed first.
  std::vector<ARPlane> planes = {SquarePlane(1, {0.f, 0.f, 0.f}, 3.f), SquarePlane(2, {0.f, 0.7f, 0.f}, 0.4f)};
  std::vector<glm::vec3> points = {{0.f, 0.3f, 0.f}, {2.f, 0.3f, 0.f}};
  std::vector<ARRaycastHit> hits;
  // The ray starts at 1.5: table top at 0.7 gives 0.8, the point at 0.3 gives 1.2, the floor gives
  // 1.5. The last argument is the id for the first feature point; 100 keeps it apart from plane
  // ids 1 and 2.
  ARRaycastTrackables(Down({0.f, 1.5f, 0.f}), TrackableType::All, planes, points, hits, 100);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].trackableId, 2u);
  EXPECT_NEAR(hits[0].distance, 0.8f, 1e-5f);
  EXPECT_EQ(hits[1].hitType, TrackableType::FeaturePoint);
  EXPECT_EQ(hits[1].trackableId, 100u);
  EXPECT_NEAR(hits[1].distance, 1.2f, 1e-5f);
  EXPECT_EQ(hits[2].trackableId, 1u);
  // Only points: the far one is off the ray.
  hits.clear();
  ARRaycastTrackables(Down({0.f, 1.5f, 0.f}), TrackableType::FeaturePoint, planes, points, hits, 100);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].trackableId, 100u);
}

TEST(ARRaycastTest, WallHitCarriesTheWallsOrientation) {
  ARPlane wall = SquarePlane(3, {0.f, 1.f, 4.f}, 1.f);
  // Turning by -90 degrees about x takes the plane's up axis from +y to -z, so the wall faces the
  // ray, which travels along +z. Turned the other way it would show its back and not be hit.
  wall.pose.rotation = glm::angleAxis(glm::radians(-90.f), glm::vec3(1.f, 0.f, 0.f));
  wall.alignment = PlaneAlignment::Vertical;
  std::vector<ARRaycastHit> hits;
  // The ray meets the wall at (0.5, 1.2, 4), which is 0.5 and 0.2 from its centre and so inside
  // the polygon.
  ARRaycastTrackables(Ray{{0.5f, 1.2f, 0.f}, {0.f, 0.f, 1.f}}, TrackableType::All, {wall}, {}, hits);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_NEAR(hits[0].distance, 4.f, 1e-5f);
  EXPECT_EQ(hits[0].hitType, TrackableType::PlaneWithinPolygon);
  glm::vec3 up = hits[0].pose.up();
  EXPECT_NEAR(up.z, -1.f, 1e-5f);
}

// Screen points count from the bottom, so y = 100 is the top edge. The 60 degrees are vertical: 30
// from the centre to the top edge. Sideways the tangent is scaled by the aspect ratio 200 / 100,
// so the right edge has x / z = 2 * tan(30 degrees), about 1.155.
TEST(ARRaycastTest, ScreenCentreRayLooksAlongThePoseAndCornersSpanTheFieldOfView) {
  ARPose pose;
  pose.position = {1.f, 2.f, 3.f};
  pose.rotation = math::Euler(30.f, 20.f, 0.f);
  Ray c = ARScreenPointToRay(pose, 60.f, {200.f, 100.f}, {100.f, 50.f});
  EXPECT_NEAR(glm::length(c.direction - pose.forward()), 0.f, 1e-5f);
  EXPECT_EQ(c.origin, pose.position);
  Ray top = ARScreenPointToRay(ARPose{}, 60.f, {200.f, 100.f}, {100.f, 100.f});
  EXPECT_NEAR(glm::degrees(std::atan2(top.direction.y, top.direction.z)), 30.f, 1e-3f);
  Ray right = ARScreenPointToRay(ARPose{}, 60.f, {200.f, 100.f}, {200.f, 50.f});
  EXPECT_NEAR(right.direction.x / right.direction.z, 2.f * std::tan(glm::radians(30.f)), 1e-4f);
}

class ARRaycastManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ARSession::Reset();
    Screen::SetSize(200, 100);
    rig = h.scene().CreateObject("AR Rig");
    manager = rig->AddComponent<ARRaycastManager>();
  }
  void TearDown() override {
    ARSession::Reset();
    // The size is shared by the whole process, so it is set back for tests that run later.
    Screen::SetSize(1280, 720);
  }
  TestHarness h;
  SceneObject* rig = nullptr;
  ARRaycastManager* manager = nullptr;
};

TEST_F(ARRaycastManagerTest, CastsFromTheScreenThroughTheDeviceCamera) {
  auto fake = std::make_unique<FakeARProvider>();
  FakeARProvider* device = fake.get();
  device->pose.position = {0.f, 1.5f, 0.f};
  device->pose.rotation = math::Euler(90.f, 0.f, 0.f);  // straight down
  device->planes = {Diamond()};
  // Starts with three entries so that the failing cast below can be seen to empty the list.
  std::vector<ARRaycastHit> hits(3);
  // Before tracking nothing is hit, and stale entries are cleared.
  ARSession::SetProvider(std::move(fake));
  EXPECT_FALSE(manager->Raycast(glm::vec2(100.f, 50.f), hits));
  EXPECT_TRUE(hits.empty());
  // The copy is taken while the first fake is still owned by the session. Starting to track with
  // the new provider replaces the old one, so the pointer is moved over first.
  fake = std::make_unique<FakeARProvider>(*device);
  device = fake.get();
  test::StartTracking(h, std::move(fake));
  ASSERT_TRUE(manager->Raycast(glm::vec2(100.f, 50.f), hits));
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_NEAR(hits[0].distance, 1.5f, 1e-4f);
  EXPECT_NEAR(glm::length(hits[0].pose.position), 0.f, 1e-4f);
  EXPECT_EQ(hits[0].trackableId, 7u);
  EXPECT_EQ(hits[0].hitType, TrackableType::PlaneWithinPolygon);
  // The screen spans 1.73 m by 0.87 m each way on the floor: up to the top edge the diamond,
  // half way to the top-right corner its bounds, at the right edge only its extension.
  ASSERT_TRUE(manager->Raycast(glm::vec2(100.f, 100.f), hits));
  EXPECT_EQ(hits[0].hitType, TrackableType::PlaneWithinPolygon);
  EXPECT_NEAR(hits[0].pose.position.z, 1.5f * std::tan(glm::radians(30.f)), 1e-4f);
  // Lands at x = z = 0.866: the sum 1.73 is outside the diamond, yet both are below 1 and so
  // within the bounds.
  ASSERT_TRUE(manager->Raycast(glm::vec2(150.f, 100.f), hits));
  EXPECT_EQ(hits[0].hitType, TrackableType::PlaneWithinBounds);
  // Lands at x = 1.73, beyond the bounds of 1, so the hit depends on the mask letting infinity
  // through, as the narrower mask below shows.
  ASSERT_TRUE(manager->Raycast(glm::vec2(200.f, 50.f), hits));
  EXPECT_EQ(hits[0].hitType, TrackableType::PlaneWithinInfinity);
  EXPECT_FALSE(manager->Raycast(glm::vec2(200.f, 50.f), hits, TrackableType::PlaneWithinPolygon | TrackableType::PlaneWithinBounds));
  // No planes yet: no hit.
  device->planes.clear();
  EXPECT_FALSE(manager->Raycast(glm::vec2(100.f, 50.f), hits));
  EXPECT_TRUE(hits.empty());
}

TEST_F(ARRaycastManagerTest, SimulatedRoomHasPlanesAndPointsButNoEstimatedPlanesImagesOrFaces) {
  Screen::SetSize(1280, 720);
  auto sim = std::make_unique<SimulatedARProvider>();
  // Without the sway the device holds still, so the distance to the floor can be checked as a
  // fixed number.
  sim->sway = false;
  SimulatedARProvider* device = sim.get();
  test::StartTracking(h, std::move(sim));
  std::vector<ARRaycastHit> hits;
  glm::vec2 centre(640.f, 360.f);
  EXPECT_FALSE(manager->Raycast(centre, hits)) << "nothing is detected at first";
  // Planes turn up only after some tracking time, so the test runs until 4 s have passed before it
  // casts again.
  h.StepUntil([&] { return device->trackingTime() > 4.0; }, 200);
  ASSERT_TRUE(manager->Raycast(centre, hits));
  EXPECT_EQ(hits[0].trackableId, SimulatedARProvider::FLOOR_ID);
  EXPECT_EQ(hits[0].hitType, TrackableType::PlaneWithinPolygon);
  // 1.4 m up, looking 45 degrees down: the floor is 1.4 * sqrt(2) away.
  EXPECT_NEAR(hits[0].distance, SimulatedARProvider::DEVICE_HEIGHT * std::sqrt(2.f), 1e-3f);
  // Beside the table, the table top's extension would be nearer than the floor.
  for (TrackableType absent : {TrackableType::PlaneWithinInfinity, TrackableType::PlaneEstimated,
                               TrackableType::Image, TrackableType::Face}) {
    // The same point gave a floor hit with the default mask, so an empty result here is down to
    // the kind asked for.
    EXPECT_FALSE(manager->Raycast(centre, hits, absent));
    EXPECT_TRUE(hits.empty());
  }
  // Feature points: every point the device reports can be hit by aiming at it.
  ASSERT_FALSE(device->FeaturePoints().empty());
  glm::vec3 target = device->FeaturePoints().front();
  // Uses the overload that takes a world ray, with no screen point involved. The direction runs
  // from the camera to the point, so the hit must lie on the point itself.
  Ray toPoint{device->CameraPose().position, glm::normalize(target - device->CameraPose().position)};
  ASSERT_TRUE(manager->Raycast(toPoint, hits, TrackableType::FeaturePoint));
  EXPECT_EQ(hits[0].hitType, TrackableType::FeaturePoint);
  EXPECT_NEAR(glm::distance(hits[0].pose.position, target), 0.f, 1e-5f);
}

}  // namespace
}  // namespace showroom
