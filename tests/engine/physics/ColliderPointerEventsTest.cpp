/*
 * Drives scripted pointer input through a headless scene and checks which objects get OnMouseUp
 * from ColliderPointerEvents, and in which frame. The fixture puts a camera in front of the
 * origin; each test places boxes with probes, queues events by frame index, then steps the harness
 * so the loop plays them back. Frame indices run on across Step calls, so every scripted index
 * must fall within the frames stepped so far or later. The assertions read the frame numbers the
 * probes recorded.
 */
#include <memory>

#include "engine/core/FrameLoop.h"

#include "PhysicsFixture.h"
#include "engine/input/InputEvent.h"
#include "engine/physics/ColliderPointerEvents.h"
#include "engine/platform/TestHarness.h"
#include "engine/render/Camera.h"

namespace showroom::test {
namespace {


// Records the frames in which its object's press was released, and when its Update ran.
class ReleaseProbe : public Component {
 public:
  std::vector<int> releases;
  int lastUpdate = -1;
  bool updateRanBeforeRelease = false;
  void OnMouseUp() override {
    releases.push_back(Time::frameCount);
    // Equal only if Update already ran in this same frame, so false means the release was
    // dispatched first.
    updateRanBeforeRelease = lastUpdate == Time::frameCount;
  }
  void Update() override { lastUpdate = Time::frameCount; }
};

class ColliderPointerEventsTest : public ::testing::Test {
 protected:
  // Layers, Physics and Screen are static state shared between tests, so they are set afresh here.
  // The MainCamera tag lets Camera::main() find this camera when PixelOf projects a point.
  ColliderPointerEventsTest() {
    RegisterPhysicsTypes();
    Layers::ResetToDefaults();
    Physics::ResetSettings();
    Screen::SetSize(1280, 720);
    SceneObject* cam = h.scene().CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    cam->transform()->SetPosition({0, 0, -10});
  }
  std::shared_ptr<ColliderPointerEvents> events() const { return ColliderPointerEvents::On(&h.loop()); }
  // A unit box at (x, 0, 0) with a probe, seen at pixel (640 + 56·x, 360) or so.
  ReleaseProbe* Target(const std::string& name, float x, int layer = 0) {
    SceneObject* o = h.scene().CreateObject(name);
    o->SetLayer(layer);
    o->transform()->SetPosition({x, 0, 0});
    o->AddComponent<BoxCollider>();
    return o->AddComponent<ReleaseProbe>();
  }
  // Projects the centre of the box's near face: a unit box at z = 0 reaches to z = -0.5 on the
  // camera's side.
  glm::vec2 PixelOf(float x) {
    return glm::vec2(Camera::main()->WorldToScreenPoint({x, 0, -0.5f}));
  }

  // Mutable because events() is const but passes the address of the loop to On().
  mutable TestHarness h;
};

TEST_F(ColliderPointerEventsTest, ReleaseOfAPressThatBeganOnTheColliderReachesItsObject) {
  ReleaseProbe* a = Target("a", 0);
  ReleaseProbe* b = Target("b", 4, 9);  // any layer counts
  h.script().At(1, InputEvent::PointerDown(0, PixelOf(0)));
  h.script().At(3, InputEvent::PointerMove(0, PixelOf(4)));  // slides onto b
  h.script().At(5, InputEvent::PointerUp(0));
  h.Step(8);
  ASSERT_EQ(a->releases.size(), 1u);
  EXPECT_EQ(a->releases[0], 6) << "the frame the finger lifted (frame index 5 is tick 6)";
  EXPECT_FALSE(a->updateRanBeforeRelease) << "dispatched before the per-frame moment";
  EXPECT_TRUE(b->releases.empty()) << "where the finger ends does not matter";

  // Step(8) used up frame indices 0 to 7, so the next five frames are 8 to 12 and cover both
  // events.
  h.script().At(10, InputEvent::PointerDown(0, PixelOf(4)));
  h.script().At(11, InputEvent::PointerUp(0));
  h.Step(5);
  EXPECT_EQ(b->releases.size(), 1u);
  EXPECT_EQ(a->releases.size(), 1u);
}

TEST_F(ColliderPointerEventsTest, PressesThatBeganElsewhereOrWereCancelledReleaseNothing) {
  ReleaseProbe* a = Target("a", 0);
  h.script().At(1, InputEvent::PointerDown(0, {5, 5}));  // empty background
  // The finger is over the box when it lifts, yet the press began on the background, so the box
  // gets nothing.
  h.script().At(2, InputEvent::PointerMove(0, PixelOf(0)));
  h.script().At(3, InputEvent::PointerUp(0));
  h.script().At(5, InputEvent::PointerDown(0, PixelOf(0)));
  h.script().At(6, InputEvent::PointerCancel(0));
  h.Step(9);
  EXPECT_TRUE(a->releases.empty());
  ASSERT_TRUE(events()) << "installed with the first collider";
  EXPECT_TRUE(events()->pressed().empty());
}

TEST_F(ColliderPointerEventsTest, EachFingerReleasesItsOwnPress) {
  ReleaseProbe* a = Target("a", 0);
  ReleaseProbe* b = Target("b", 4);
  h.script().At(1, InputEvent::PointerDown(0, PixelOf(0)));
  h.script().At(2, InputEvent::PointerDown(1, PixelOf(4)));
  h.script().At(3, InputEvent::PointerUp(1));
  h.script().At(6, InputEvent::PointerUp(0));
  h.Step(9);
  ASSERT_EQ(b->releases.size(), 1u);
  ASSERT_EQ(a->releases.size(), 1u);
  // Finger 1 lifts at index 3 and finger 0 at index 6, the reverse of the order in which they went
  // down.
  EXPECT_LT(b->releases[0], a->releases[0]);
}

TEST_F(ColliderPointerEventsTest, DisabledComponentsAndHiddenCollidersGetNothing) {
  ReleaseProbe* a = Target("a", 0);
  ReleaseProbe* ignored = Target("ignored", 4, 2);  // "Ignore Raycast"
  h.script().At(1, InputEvent::PointerDown(0, PixelOf(0)));
  h.script().At(1, InputEvent::PointerDown(1, PixelOf(4)));
  h.script().At(2, InputEvent::PointerUp(1));
  h.script().At(3, InputEvent::PointerUp(0));
  // Runs index 0 only, so the probe is disabled before the press at index 1 while its collider
  // stays hittable.
  h.Step(1);
  a->SetEnabled(false);
  h.Step(5);
  EXPECT_TRUE(a->releases.empty());
  EXPECT_TRUE(ignored->releases.empty());
}

TEST_F(ColliderPointerEventsTest, InstalledOncePerLoopAndAgainOnANewLoop) {
  EXPECT_FALSE(events()) << "no collider yet";
  ReleaseProbe* a = Target("a", 0);
  Target("b", 4);
  // Holding the pointer keeps the first instance alive, so the later comparisons cannot be fooled
  // by a reused address.
  auto first = events();
  ASSERT_TRUE(first);
  h.script().At(1, InputEvent::PointerDown(0, PixelOf(0)));
  h.script().At(2, InputEvent::PointerUp(0));
  h.Step(4);
  EXPECT_EQ(a->releases.size(), 1u) << "one hook, one release";
  {
    TestHarness other;
    EXPECT_FALSE(ColliderPointerEvents::On(&other.loop()));
    other.scene().CreateObject("c")->AddComponent<BoxCollider>();
    EXPECT_TRUE(ColliderPointerEvents::On(&other.loop()));
    EXPECT_NE(ColliderPointerEvents::On(&other.loop()), first);
  }
  // The second harness has been destroyed by now, and the first loop must still have its own
  // instance.
  EXPECT_EQ(events(), first);
}

}  // namespace
}  // namespace showroom::test
