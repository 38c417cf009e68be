/*
 * Tests the simulated AR device: its repeatable world, camera picture, growing planes, key control
 * and session states. The first tests own the provider and call BeginSession and then Update with
 * a fixed time step, after which the getters describe the new frame. The later ones hand it to
 * ARSession and let the harness step it, because key input and state changes come through the
 * running program. Screen size and ARSession are global, so the fixture puts both back after each
 * test.
 */
#include "engine/ar/SimulatedARProvider.h"

#include <gtest/gtest.h>

#include "FakeARProvider.h"
#include "engine/ar/ARRaycast.h"
#include "engine/render/Screen.h"

namespace showroom {
namespace {

constexpr float DT = 0.0333f;

// Sums the cross products of neighbouring corners, with j trailing i and starting at the last
// corner to close the outline. The sign tells the winding: counter-clockwise is positive. The
// square (-1,-1), (1,-1), (1,1), (-1,1) adds 2 four times, and half of 8 is 4. An empty outline
// gives 0, since the loop does not run.
float PolygonArea(const std::vector<glm::vec2>& poly) {
  float a = 0.f;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) a += poly[j].x * poly[i].y - poly[i].x * poly[j].y;
  return 0.5f * a;
}

// Returns null while the plane is not detected. The pointer leads into the provider's own list, so
// look it up again after each Update.
const ARPlane* Find(const SimulatedARProvider& p, TrackableId id) {
  for (const ARPlane& q : p.Planes())
    if (q.trackableId == id) return &q;
  return nullptr;
}

class SimulatedARProviderTest : public ::testing::Test {
 protected:
  // A 16:9 shape, on which the expected picture width further down depends.
  void SetUp() override { Screen::SetSize(320, 180); }
  void TearDown() override {
    Screen::SetSize(1280, 720);
    ARSession::Reset();
  }
};

TEST_F(SimulatedARProviderTest, SameFrameTimesGiveTheSameWorldAndPicture) {
  auto run = [](int frames, float dt) {
    auto p = std::make_unique<SimulatedARProvider>();
    p->BeginSession();
    for (int i = 0; i < frames; ++i) p->Update(dt);
    return p;
  };
  // a and b get the same 75 steps, about 2.5 seconds, and c gets one more. A provider that read
  // the real clock or an unseeded random number would make a and b differ.
  auto a = run(75, DT), b = run(75, DT), c = run(76, DT);
  EXPECT_EQ(a->CameraPose(), b->CameraPose());
  EXPECT_EQ(a->Planes(), b->Planes());
  EXPECT_EQ(a->FeaturePoints(), b->FeaturePoints());
  const ARCameraImage* ia = a->CameraImage();
  const ARCameraImage* ib = b->CameraImage();
  ASSERT_NE(ia, nullptr);
  ASSERT_NE(ib, nullptr);
  EXPECT_EQ(ia->rgba, ib->rgba);
  // The hand sways: one frame later the picture differs.
  EXPECT_FALSE(a->CameraPose() == c->CameraPose());
  EXPECT_NE(ia->rgba, c->CameraImage()->rgba);
}

TEST_F(SimulatedARProviderTest, DeviceIsHeldAboveTheFloorLookingDownAtIt) {
  SimulatedARProvider p;
  p.BeginSession();
  for (int i = 0; i < 200; ++i) {
    p.Update(DT);
    ARPose pose = p.CameraPose();
    // The tolerances here and below leave room for the sway of the hand.
    EXPECT_NEAR(pose.position.y, SimulatedARProvider::DEVICE_HEIGHT, 0.02f);
    // The forward vector has length 1, so the arc sine of its negated y is the angle below the
    // horizon: y = -0.5 gives 30 degrees.
    float below = glm::degrees(std::asin(-pose.forward().y));
    EXPECT_NEAR(below, SimulatedARProvider::DEVICE_PITCH_DEG, 2.f);
  }
  // The picture: its size follows the screen's shape, the floor's wood fills its lower half.
  const ARCameraImage* image = p.CameraImage();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->height, SimulatedARProvider::IMAGE_HEIGHT);
  EXPECT_EQ(image->width, std::lround(SimulatedARProvider::IMAGE_HEIGHT * 16.0 / 9.0));
  // The pixel in the middle column, three quarters down, at four bytes per pixel. The row is
  // rounded to a whole number before it is multiplied by the width; rounding later could land in
  // another column.
  const uint8_t* px = &image->rgba[(size_t(image->height) * 3 / 4 * image->width + image->width / 2) * 4];
  EXPECT_GT(px[0], px[2] + 30) << "brown wood, not a grey wall";
  EXPECT_EQ(p.Intrinsics().imageSize, glm::ivec2(image->width, image->height));
  EXPECT_NEAR(p.Intrinsics().VerticalFovDeg(), SimulatedARProvider::FOV_DEG, 1e-3f);
}

TEST_F(SimulatedARProviderTest, PlanesAreDetectedOneAfterAnotherAndGrowInSteps) {
  SimulatedARProvider p;
  p.BeginSession();
  float lastFloorArea = 0.f;
  int floorChanges = 0;
  // Indexed by trackable id, so the three ids must stay within 0 to 3. A value of -1 means not
  // seen yet.
  double firstSeen[4] = {-1, -1, -1, -1};
  for (int i = 0; i < 180; ++i) {
    p.Update(DT);
    for (TrackableId id : {SimulatedARProvider::FLOOR_ID, SimulatedARProvider::TABLE_ID, SimulatedARProvider::WALL_ID})
      if (Find(p, id) && firstSeen[id] < 0) firstSeen[id] = p.trackingTime();
    if (const ARPlane* f = Find(p, SimulatedARProvider::FLOOR_ID)) {
      float area = PolygonArea(f->boundary);
      EXPECT_GT(area, 0.f) << "counter-clockwise";
      EXPECT_GE(area, lastFloorArea);
      if (area > lastFloorArea) ++floorChanges;
      lastFloorArea = area;
      EXPECT_EQ(f->alignment, PlaneAlignment::HorizontalUp);
    }
  }
  // A plane can show up only in the first frame that reaches its time, so it may be seen up to one
  // step late; the second step is slack.
  EXPECT_NEAR(firstSeen[SimulatedARProvider::FLOOR_ID], SimulatedARProvider::FLOOR_APPEARS, 2 * DT);
  EXPECT_NEAR(firstSeen[SimulatedARProvider::TABLE_ID], SimulatedARProvider::TABLE_APPEARS, 2 * DT);
  EXPECT_NEAR(firstSeen[SimulatedARProvider::WALL_ID], SimulatedARProvider::WALL_APPEARS, 2 * DT);
  // Refined a few times a second while it grows, not every frame.
  int steps = int(SimulatedARProvider::GROW_TIME / SimulatedARProvider::PLANE_UPDATE_INTERVAL);
  // The first sighting counts as a change too, because the area rises from 0. If the growth had 12
  // steps, 11 to 14 changes would pass, far fewer than the 180 frames.
  EXPECT_GE(floorChanges, steps - 1);
  EXPECT_LE(floorChanges, steps + 2);
  // Fully grown, the floor covers most of the room but stays inside it.
  const ARPlane* floor = Find(p, SimulatedARProvider::FLOOR_ID);
  // 70 percent of a floor of 5 by 6, which is 21 of 30.
  EXPECT_GT(lastFloorArea, 0.7f * 5.f * 6.f);
  for (const glm::vec2& v : floor->boundary) {
    // Boundary corners are in the plane's own two dimensions and must be moved into the world
    // before they are compared with the room.
    glm::vec3 w = floor->LocalToWorld(v);
    EXPECT_GT(w.x, SimulatedARProvider::ROOM_MIN_X);
    EXPECT_LT(w.z, SimulatedARProvider::ROOM_MAX_Z);
  }
  const ARPlane* wall = Find(p, SimulatedARProvider::WALL_ID);
  EXPECT_EQ(wall->alignment, PlaneAlignment::Vertical);
  EXPECT_NEAR(wall->normal().z, -1.f, 1e-5f);
  const ARPlane* table = Find(p, SimulatedARProvider::TABLE_ID);
  EXPECT_NEAR(table->pose.position.y, SimulatedARProvider::TABLE_HEIGHT, 1e-6f);
  // Feature points lie on the detected planes.
  ASSERT_FALSE(p.FeaturePoints().empty());
  EXPECT_LT(p.FeaturePoints().size(), size_t(SimulatedARProvider::FEATURE_POINT_COUNT));
}

TEST_F(SimulatedARProviderTest, ArrowKeysWalkAndTurnTheDevice) {
  TestHarness h(DT);
  auto sim = std::make_unique<SimulatedARProvider>();
  // Kept because the unique_ptr is moved away below. ARSession owns the provider from then on, so
  // the pointer is good until another provider is set or the session is reset.
  SimulatedARProvider* p = sim.get();
  test::StartTracking(h, std::move(sim));
  ASSERT_EQ(p->devicePosition(), glm::vec2(0.f));
  // One second forward, then half a second turning right.
  h.script().At(h.framesStepped(), InputEvent::KeyDown("UpArrow")).At(h.framesStepped() + 30, InputEvent::KeyUp("UpArrow"));
  // Two frames more than the key is held, so that its release is handled before the position is
  // read.
  h.Step(32);
  EXPECT_NEAR(p->devicePosition().y, SimulatedARProvider::WALK_SPEED * 30 * DT, 0.05f);
  EXPECT_NEAR(p->devicePosition().x, 0.f, 1e-4f);
  h.script().At(h.framesStepped(), InputEvent::KeyDown("RightArrow")).At(h.framesStepped() + 15, InputEvent::KeyUp("RightArrow"));
  h.Step(17);
  // Heading is in degrees and grows to the right; the key is down for 15 frames, about half a
  // second.
  EXPECT_NEAR(p->deviceHeading(), SimulatedARProvider::TURN_SPEED * 15 * DT, 3.f);
  glm::vec3 f = p->CameraPose().forward();
  EXPECT_GT(f.x, 0.f) << "turned right";
}

// Page Up raises the device's view towards the horizon and Page Down lowers it, within limits;
// a new session starts looking down at the floor again.
TEST_F(SimulatedARProviderTest, PageKeysTiltTheDeviceWithinItsLimits) {
  TestHarness h(DT);
  auto sim = std::make_unique<SimulatedARProvider>();
  SimulatedARProvider* p = sim.get();
  // Without sway the pose has exactly the device's pitch, which the narrow tolerance of 0.1
  // degrees below needs.
  p->sway = false;
  test::StartTracking(h, std::move(sim));
  ASSERT_FLOAT_EQ(p->devicePitch(), SimulatedARProvider::DEVICE_PITCH_DEG);
  auto below = [&] { return glm::degrees(std::asin(-p->CameraPose().forward().y)); };
  struct Case { const char* key; int frames; float pitch; };
  // Half a second up (15 degrees), then so long up that the limit holds, then down past the other.
  for (Case c : {Case{"PageUp", 15, 45.f - 15.f * 30.f * DT}, Case{"PageUp", 60, SimulatedARProvider::MIN_PITCH_DEG},
                 Case{"PageDown", 120, SimulatedARProvider::MAX_PITCH_DEG}}) {
    SCOPED_TRACE(testing::Message() << c.key << " for " << c.frames);
    const glm::vec2 at = p->devicePosition();
    h.script().At(h.framesStepped(), InputEvent::KeyDown(c.key)).At(h.framesStepped() + c.frames, InputEvent::KeyUp(c.key));
    h.Step(c.frames + 2);
    EXPECT_NEAR(p->devicePitch(), c.pitch, 0.1f);
    EXPECT_NEAR(below(), c.pitch, 0.1f) << "the pose follows";
    EXPECT_EQ(p->devicePosition(), at) << "tilting does not walk";
  }
  p->BeginSession();
  EXPECT_FLOAT_EQ(p->devicePitch(), SimulatedARProvider::DEVICE_PITCH_DEG);
}

TEST_F(SimulatedARProviderTest, SessionGoesThroughTheKnownStates) {
  TestHarness h(DT);
  ARSession::SetProvider(std::make_unique<SimulatedARProvider>());
  h.scene().CreateObject("AR Session")->AddComponent<ARSession>();
  auto check = ARSession::CheckAvailability();
  // Starting the check sets the state at once, so the list begins with CheckingAvailability and
  // not with None.
  std::vector<ARSessionState> seen = {ARSession::state()};
  for (int i = 0; i < 12; ++i) {
    // Asked for its effect, not its result: the check advances while someone polls it.
    check->IsDone();
    h.Step(1);
    if (seen.back() != ARSession::state()) seen.push_back(ARSession::state());
  }
  // Ready lasts no frame: the enabled session starts in the frame the check ends.
  EXPECT_EQ(seen, (std::vector<ARSessionState>{ARSessionState::CheckingAvailability,
                                                 ARSessionState::SessionInitializing, ARSessionState::SessionTracking}));
}

}  // namespace
}  // namespace showroom
