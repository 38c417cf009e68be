/*
 * Exercises the timed travel of a part between its rest pose and a pressed pose in three modes:
 * return on pointer release, toggle, and automatic return after a hold. A test typically builds a
 * part, sets its fields, runs a few frames so that the rest pose is captured, then calls
 * TransformEvent and compares pose, timer, clip and reported events with shares of the way worked
 * out by hand. The last fixture loads the component from scene text and drives it with simulated
 * touches instead of direct calls.
 */
#include "car/PressTransformChange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "app/RegisterSystemTypes.h"
#include "car/ColliderEvent.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Transform.h"
#include "engine/io/SceneFile.h"
#include "engine/platform/TestHarness.h"
#include "tests/car/TouchPickingFixture.h"

namespace showroom {
namespace {

// Frames of 0.125 s (exact in binary) so timers land on their ends.
constexpr float DT = 0.125f;

// Holds one current part: p and events serve the latest Part call, and a test that builds several
// parts switches the earlier car off or simply stops using it.
class PressTransformChangeTest : public ::testing::Test {
 protected:
  PressTransformChangeTest() : h(DT) {
    RegisterSystemTypes();
    // The audio system is shared by the whole process, so it is reset both here and in the
    // destructor to keep one test's sound state out of the next.
    AudioSystem::Get().Reset();
    AudioSystem::Get().UseSilent();
    Scene::SetActive(&h.scene());
  }
  ~PressTransformChangeTest() override { AudioSystem::Get().Reset(); }

  // A part at local `rest` under a car placed at `carAt` (turned 30 degrees), with an audio
  // source; its first frame has run (the rest pose is captured).
  PressTransformChange* Part(glm::vec3 rest, glm::vec3 carAt = {0, 0, 0}, bool withSource = true) {
    SceneObject* car = h.scene().CreateObject("Car");
    car->transform()->SetPosition(carAt);
    car->transform()->SetEulerAngles({0, 30, 0});
    SceneObject* o = h.scene().CreateObject("Button", car->transform());
    // The object stays inactive while it is assembled, so nothing starts before the pose is set,
    // playOnAwake is off and the listener is attached.
    o->SetActive(false);
    o->transform()->SetLocalPosition(rest);
    if (withSource) source = o->AddComponent<AudioSource>();
    if (source) source->playOnAwake = false;
    p = o->AddComponent<PressTransformChange>();
    p->triggerEvent.AddListener(Action<bool>([this](bool v) { events.push_back(v); }));
    o->SetActive(true);
    return p;
  }
  void Start() { h.Step(3); }  // the first frame captures the rest pose; then settle
  float X() const { return p->transform()->localPosition().x; }
  glm::vec3 Local() const { return p->transform()->localPosition(); }
  std::shared_ptr<AudioClip> Clip() {
    auto c = std::make_shared<AudioClip>(1, 8000, std::vector<int16_t>(8000, 100));
    // Callers pass on only the raw pointer, so this list has to own the clip. Without it, the clip
    // in Clip().get() would be gone at the end of that statement.
    clips.push_back(c);
    return c;
  }

  TestHarness h;
  PressTransformChange* p = nullptr;
  AudioSource* source = nullptr;
  // Each value reported by triggerEvent, in order: true for a press, false for a toggle that
  // releases.
  std::vector<bool> events;
  std::vector<std::shared_ptr<AudioClip>> clips;
};

TEST_F(PressTransformChangeTest, DefaultsAndRestPoseBeforeTheFirstFrame) {
  PressTransformChange d;
  EXPECT_FALSE(d.autoUnpress);
  EXPECT_TRUE(d.mouseUpUnpress);
  EXPECT_FALSE(d.position);
  EXPECT_FALSE(d.rotation);
  EXPECT_EQ(d.transformTime, 1.f);
  EXPECT_EQ(d.waitBeforeUnpressTime, 0.1f);
  Part({0.2f, 0.1f, 0.3f});
  p->transformTime = 2.f;
  h.Step();
  EXPECT_EQ(p->originalPosition, glm::vec3(0.2f, 0.1f, 0.3f));
  EXPECT_EQ(p->audioSource.Get(), source);
  EXPECT_FALSE(p->isPressed);
  // The timer starts at its end, not at 0, so a new part has no travel pending and rests. With 2 s
  // the first frame brings it to 2.125.
  EXPECT_EQ(p->transformTimer, 2.f + DT) << "set to transformTime, then one frame";
}

TEST_F(PressTransformChangeTest, MouseUpPressMovesIntoThePressedPoseWithTheOnClipAndEvent) {
  Part({0.2f, 0, 0});
  p->position = true;
  p->endPosition = {0.6f, 0, 0};
  auto on = Clip();
  p->onClip = on.get();
  p->offClip = Clip().get();
  Start();
  p->TransformEvent();
  EXPECT_TRUE(p->isPressed);
  EXPECT_EQ(p->transformTimer, 0.f);
  EXPECT_EQ(source->clip.Get(), on.get());
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(events, std::vector<bool>{true});
  // 4 frames of 0.125 s are half of the 1 s travel: 0.2 + 0.5 * (0.6 - 0.2) = 0.4.
  h.Step(4);
  EXPECT_NEAR(X(), 0.4f, 1e-5f);
  h.Step(4);
  EXPECT_NEAR(X(), 0.6f, 1e-5f);
  h.Step(4);
  EXPECT_NEAR(X(), 0.6f, 1e-5f) << "held while the pointer is down";
  p->TransformEvent();
  EXPECT_EQ(events, (std::vector<bool>{true, true})) << "a press always sets the pressed state";
  EXPECT_EQ(source->clip.Get(), on.get());
}

// Released halfway along x, the part goes back from where it is, whatever the duration and
// wherever the car stands.
TEST_F(PressTransformChangeTest, MouseUpReleaseHalfwayReturnsFromTheHalfwayPose) {
  struct Case {
    float transformTime;
    glm::vec3 carAt;
  };
  // The cars placed far from the origin show that the covered share comes from local coordinates;
  // world coordinates would give a wrong timer there.
  for (Case c : {Case{1.f, {0, 0, 0}}, Case{2.f, {0, 0, 0}}, Case{0.5f, {40, 2, -25}}, Case{2.f, {-120, 0, 300}}}) {
    SCOPED_TRACE(c.transformTime);
    SCOPED_TRACE(c.carAt.x);
    events.clear();
    Part({0.2f, 0.05f, 0}, c.carAt);
    p->position = true;
    p->transformTime = c.transformTime;
    p->endPosition = {0.6f, 0.05f, 0};
    Start();
    p->TransformEvent();
    // For 2 s this is 2 / 2 / 0.125 = 8 frames, for 0.5 s it is 2. Rounding keeps a float just
    // below a whole number from losing a frame.
    const int half = int(std::lround(c.transformTime / 2 / DT));
    h.Step(half);
    ASSERT_NEAR(X(), 0.4f, 1e-5f);
    p->gameObject()->SendMouseUp();
    EXPECT_FALSE(p->isPressed);
    EXPECT_NEAR(p->transformTimer, c.transformTime / 2, 1e-5f) << "half the way back is covered";
    EXPECT_EQ(events, std::vector<bool>{true}) << "the release tells no one";
    h.Step(1);
    // The way back keeps the speed of the way in: the full 0.4 over transformTime, so 0.05 a frame
    // for 1 s and 0.025 for 2 s.
    const float step = 0.4f * DT / c.transformTime;
    EXPECT_NEAR(X(), 0.4f - step, 1e-5f) << "one frame further from the halfway pose, no jump";
    h.Step(half - 1);
    EXPECT_NEAR(X(), 0.2f, 1e-5f) << "back at rest after the other half of the time";
    h.Step(2);
    EXPECT_NEAR(X(), 0.2f, 1e-5f);
    // Switches the finished car off so that its part no longer runs beside the one of the next
    // case.
    p->gameObject()->transform()->parent()->gameObject()->SetActive(false);
  }
}

// The x coordinate cannot tell the share for these: the share of the whole return path
// already covered is used instead.
TEST_F(PressTransformChangeTest, MouseUpReleaseOfPartsThatMoveNothingAlongX) {
  struct Case {
    const char* what;
    bool position, rotation;
    glm::vec3 endPosition, endRotation;
  };
  const Case cases[] = {
      {"rotation only", false, true, {0, 0, 0}, {40, 0, 0}},
      {"negative angle", false, true, {0, 0, 0}, {-30, 0, 10}},
      {"along y", true, false, {0, 0.3f, 0}, {0, 0, 0}},
      {"along z and turning", true, true, {0, 0, -0.2f}, {0, 60, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Part({0, 0, 0}, {5, 0, 5});
    p->position = c.position;
    p->rotation = c.rotation;
    p->endPosition = c.endPosition;
    p->endRotation = c.endRotation;
    Start();
    p->TransformEvent();
    h.Step(3);  // 3/8 of the way in
    p->gameObject()->SendMouseUp();
    EXPECT_NEAR(p->transformTimer, 5.f / 8.f, 1e-4f) << "5/8 of the way back is covered";
    h.Step(1);  // 6/8 of the way back: the pose 2/8 of the way in
    if (c.position) {
      // The rest pose is the origin, so the expected position is simply a quarter of the end
      // position: 0.3 along y gives 0.075.
      EXPECT_NEAR(Local().y, c.endPosition.y * 0.25f, 1e-4f);
      EXPECT_NEAR(Local().z, c.endPosition.z * 0.25f, 1e-4f);
    }
    if (c.rotation) {
      // The Euler angles are scaled first and then turned into a quaternion, so the expected pose
      // for 40 degrees is a turn of 10.
      const glm::quat expected = glm::quat(glm::radians(c.endRotation * 0.25f));
      const glm::quat got = p->transform()->localRotation();
      // A quaternion and its negative are the same rotation, hence the absolute value. The limit
      // allows a difference of about half a degree.
      EXPECT_GT(std::abs(glm::dot(expected, got)), 0.99999f);
    }
    h.Step(2);
    EXPECT_NEAR(glm::length(Local()), 0.f, 1e-4f);
    p->gameObject()->transform()->parent()->gameObject()->SetActive(false);
  }
}

TEST_F(PressTransformChangeTest, ToggleSecondPressDuringThePressJumpsToThePressedPoseAndGoesBack) {
  Part({0, 0, 0});
  // With autoUnpress also false by default, this selects the toggle, where each TransformEvent
  // flips the state.
  p->mouseUpUnpress = false;
  p->position = true;
  p->endPosition = {1, 0, 0};
  auto on = Clip(), off = Clip();
  p->onClip = on.get();
  p->offClip = off.get();
  Start();
  p->TransformEvent();
  h.Step(3);
  EXPECT_NEAR(X(), 0.375f, 1e-5f);
  // Unlike a pointer release, a toggle does not continue from the current pose: the part is at
  // 0.375, yet the way back begins at 1, so the next frame shows 0.875.
  p->TransformEvent();
  EXPECT_FALSE(p->isPressed);
  EXPECT_EQ(source->clip.Get(), off.get()) << "a toggle that releases plays offClip";
  EXPECT_EQ(events, (std::vector<bool>{true, false}));
  h.Step(1);
  EXPECT_NEAR(X(), 1.f - 0.125f, 1e-5f) << "from the pressed pose, one frame back";
  h.Step(7);
  EXPECT_NEAR(X(), 0.f, 1e-5f);
  p->gameObject()->SendMouseUp();
  h.Step(2);
  EXPECT_NEAR(X(), 0.f, 1e-5f) << "releasing the pointer does nothing to a toggle";
  EXPECT_FALSE(p->isPressed);
}

TEST_F(PressTransformChangeTest, AutomaticHoldsThenReturnsWithoutClipOrEvent) {
  Part({0, 0, 0});
  // mouseUpUnpress is still true by default, so this also shows that the automatic return waits
  // for no pointer release.
  p->autoUnpress = true;
  p->position = true;
  p->endPosition = {1, 0, 0};
  p->transformTime = 0.5f;
  p->waitBeforeUnpressTime = 0.25f;
  p->onClip = Clip().get();
  Start();
  h.Step(2);
  p->TransformEvent();
  std::vector<float> xs;
  for (int i = 0; i < 12; ++i) {
    h.Step(1);
    xs.push_back(X());
  }
  // In over 0.5 s (the frame that reaches the end starts the hold), held for 0.25 s with the
  // pose unchanged, then back from the pressed pose over 0.5 s.
  EXPECT_NEAR(xs[0], 0.25f, 1e-5f);
  EXPECT_NEAR(xs[2], 0.75f, 1e-5f);
  // The fourth frame completes the 0.5 s and starts the hold without writing a pose, so the part
  // stays at 0.75 and not at 1. The pressed pose first appears in xs[5], where the way back
  // starts, and each later frame takes off 0.25.
  for (int i = 3; i <= 4; ++i) EXPECT_NEAR(xs[i], 0.75f, 1e-5f) << "hold, frame " << i;
  EXPECT_FALSE(p->isPressed);
  EXPECT_NEAR(xs[5], 1.f, 1e-5f);
  EXPECT_NEAR(xs[6], 0.75f, 1e-5f);
  EXPECT_NEAR(xs[7], 0.5f, 1e-5f);
  EXPECT_NEAR(xs[9], 0.f, 1e-5f);
  EXPECT_NEAR(xs[11], 0.f, 1e-5f);
  EXPECT_EQ(events, std::vector<bool>{true}) << "the return tells no one";
  p->gameObject()->SendMouseUp();
  EXPECT_FALSE(p->isPressed);
}

TEST_F(PressTransformChangeTest, AutomaticPressDuringTheHoldWaitsInTheRestPose) {
  Part({0, 0, 0});
  p->autoUnpress = true;
  p->position = true;
  p->endPosition = {1, 0, 0};
  p->transformTime = 0.5f;
  p->waitBeforeUnpressTime = 0.25f;
  Start();
  h.Step(2);
  p->TransformEvent();
  h.Step(4);  // the hold has begun
  ASSERT_FALSE(p->isPressed);
  // The hold began on the fourth frame and lasts 0.25 s, two more frames, during which the new
  // press shows the rest pose. The third frame is the first to move: 0.125 / 0.5 = 0.25.
  p->TransformEvent();
  h.Step(1);
  EXPECT_NEAR(X(), 0.f, 1e-5f) << "the rest pose is shown while the hold lasts";
  h.Step(1);
  EXPECT_NEAR(X(), 0.f, 1e-5f);
  h.Step(1);
  EXPECT_NEAR(X(), 0.25f, 1e-5f) << "then the press runs again";
}

TEST_F(PressTransformChangeTest, MissingSourceOrClipOnlyLeavesTheSoundOut) {
  Part({0, 0, 0}, {0, 0, 0}, false);
  p->position = true;
  p->endPosition = {1, 0, 0};
  p->onClip = Clip().get();
  Start();
  p->TransformEvent();
  h.Step(8);
  EXPECT_NEAR(X(), 1.f, 1e-5f);

  Part({0, 0, 0});
  Start();
  // Gives the source something to play first, so that the stop caused by a press without a clip
  // can be seen.
  auto playing = Clip();
  source->clip = playing.get();
  source->Play();
  p->TransformEvent();  // no onClip: the source is stopped and stays silent
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FALSE(source->clip);
}

TEST_F(PressTransformChangeTest, ZeroTransformTimeJumpsInsteadOfDividingByZero) {
  Part({0, 0, 0});
  p->position = true;
  p->endPosition = {1, 0, 0};
  p->transformTime = 0.f;
  Start();
  p->TransformEvent();
  h.Step(1);
  // Compared exactly, since the part must land on the end pose itself. A share computed as 0 / 0
  // would be NaN and fail here.
  EXPECT_EQ(X(), 1.f);
  p->gameObject()->SendMouseUp();
  h.Step(1);
  EXPECT_EQ(X(), 0.f);
}

// The whole path: a tap on the button's collider runs TransformEvent through its ColliderEvent,
// lifting the finger halfway sends it back.
class PressTransformChangeTouchTest : public test::TouchPickingTest {
 protected:
  // Uses the same frame time as DT, so the shares of the way are again exact eighths.
  PressTransformChangeTouchTest() : TouchPickingTest(0.125f) { AudioSystem::Get().UseSilent(); }
  ~PressTransformChangeTouchTest() override { AudioSystem::Get().Reset(); }
};

TEST_F(PressTransformChangeTouchTest, ColliderPressAndReleaseDriveTheButton) {
  // The event names its target by component id 4 and its method by text, so the press depends on
  // both lookups. The release mode is not given, which leaves the defaults: return on pointer
  // release.
  const char* text = R"({
    "version": 1,
    "objects": [
      { "id": 1, "name": "Engine Button", "layer": 8, "transform": { "position": [0, 0, 0] },
        "components": [
          { "id": 2, "type": "BoxCollider" },
          { "id": 3, "type": "AudioSource", "fields": { "playOnAwake": false } },
          { "id": 4, "type": "PressTransformChange",
            "fields": { "position": true, "endPosition": [0.5, 0, 0], "transformTime": 1 } },
          { "id": 5, "type": "ColliderEvent",
            "fields": { "triggerEvent": [ { "target": 4, "operation": "TransformEvent" } ] } } ] } ] })";
  SceneFile::AttachTo(h.scene(), SceneFile::Parse(text, "button.scene.json", nullptr));
  auto* press = h.scene().Find("Engine Button")->GetComponent<PressTransformChange>();
  h.Step(2);
  Down(0, PixelOf({0, 0, -0.5f}));
  h.Step(1);
  EXPECT_TRUE(press->isPressed);
  h.Step(3);  // the press ran late in its frame: 3 frames of the way in
  const float x = press->transform()->localPosition().x;
  // The press adds no movement in its own frame, so three frames count: 0.5 * 3 / 8 = 0.1875.
  EXPECT_NEAR(x, 0.5f * 3 / 8, 1e-5f);
  Up(0);
  // The release and the first frame back fall within this one step, taking the part from 3/8 to
  // 2/8 of the way, 0.125.
  h.Step(1);
  EXPECT_FALSE(press->isPressed);
  EXPECT_NEAR(press->transform()->localPosition().x, 0.5f * 2 / 8, 1e-5f) << "one frame back from where it was";
  // Two frames would be enough to get back; the others show that the part stays at rest and does
  // not overshoot.
  h.Step(8);
  EXPECT_NEAR(press->transform()->localPosition().x, 0.f, 1e-5f);
}

}  // namespace
}  // namespace showroom
