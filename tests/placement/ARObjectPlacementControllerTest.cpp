/*
 * Drives ARObjectPlacementController with simulated touches and checks the way from a tap to a
 * placed car, then dragging and two-finger turning. A test subclass replaces the ray cast with a
 * fixed mapping from pixels to floor points, so expected positions can be worked out by hand. The
 * tests set finger states, step the harness and read the scene, since the controller reacts to
 * touches only when a frame runs. Counting steps matters: a tap starts a delay of one second,
 * about 30 steps here, before the car appears. ARPlacedCar begins after that delay, and the last
 * tests cover the angle helpers and the ARKit controller.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ARPlacementFixture.h"
#include "engine/core/Format.h"
#include "engine/core/MathUtil.h"
#include "placement/ARKitObjectPlacementController.h"

namespace showroom {
namespace {

using test::ARPlacementFixture;

// A floor under the left part of the screen: pixel (x, y) is the point (x / 100, 0, y / 100);
// right of x = 1000 the ray cast finds nothing.
class FloorPlacement : public ARObjectPlacementController {
 public:
  static constexpr float FLOOR_EDGE = 1000.f;
  // The cast is counted before the edge check, so a miss counts too, and the point is zeroed first
  // so that a miss doesn't leave an old value in it. Finger 0 is the one read, however many are
  // down.
  bool GetARPoint(glm::vec3& p) override {
    p = glm::vec3(0.f);
    ++casts;
    const glm::vec2 s = Input::Current().GetTouch(0).position;
    if (s.x >= FLOOR_EDGE) return false;
    p = glm::vec3(s.x / 100.f, 0.f, s.y / 100.f);
    return true;
  }
  int casts = 0;
};

class ARObjectPlacement : public ::testing::Test {
 protected:
  ARPlacementFixture<FloorPlacement> a{"FloorPlacement"};
  // Refers into `a`, so it has to be declared after it.
  TestHarness& h = a.f.h;
};

constexpr glm::vec2 FLOOR{400.f, 300.f};
// FLOOR under the mapping above: 400 / 100 = 4 and 300 / 100 = 3. Change the two together.
const glm::vec3 FLOOR_POINT{4.f, 0.f, 3.f};

TEST_F(ARObjectPlacement, ATapShowsTheEffectAtOnceAndTheCarOneSecondLaterWithHeadingMinus90) {
  SceneObject* car = a.LoadCar();
  ASSERT_TRUE(car);
  EXPECT_FALSE(car->activeSelf());
  ASSERT_TRUE(a.Waiting());
  a.Down(0, FLOOR);
  h.Step();
  EXPECT_FALSE(a.Waiting()) << "the panels switch in the frame of the tap";
  EXPECT_TRUE(a.f.postPanel->activeSelf());
  ASSERT_EQ(a.Effects(), 1u);
  SceneObject* ring = a.Effect();
  EXPECT_TRUE(ring->activeSelf());
  EXPECT_NEAR(glm::length(ring->transform()->position() - FLOOR_POINT), 0.f, 1e-5f);
  EXPECT_NEAR(glm::length(glm::vec3(math::EulerAngles(ring->transform()->rotation()))), 0.f, 1e-3f);
  EXPECT_FALSE(car->activeSelf());
  a.Up(0);
  h.Step(28);  // 29 frames after the tap: 0.97 s
  EXPECT_FALSE(car->activeSelf()) << "still inside the delay";
  // Brings the count to 31 steps, about 1.03 s, just past the delay.
  h.Step(2);
  ASSERT_TRUE(car->activeSelf()) << "placed once a second has passed";
  // The finger was lifted long ago, so the point has to be the one kept from the tap.
  EXPECT_NEAR(glm::length(car->transform()->position() - FLOOR_POINT), 0.f, 1e-5f);
  const glm::vec3 e = car->transform()->eulerAngles();
  // A heading of -90 degrees reads back as 270.
  EXPECT_NEAR(e.y, 270.f, 1e-3f);
  EXPECT_NEAR(e.x, 0.f, 1e-3f);
  EXPECT_NEAR(e.z, 0.f, 1e-3f);
}

// Taps that must leave the waiting panel up with nothing placed.
TEST_F(ARObjectPlacement, TapsOnTheUiWithTwoFingersOrOffTheFloorPlaceNothing) {
  struct Case {
    const char* what;
    std::vector<glm::vec2> fingers;
  };
  const Case cases[] = {
      {"on the UI", {ARPlacementFixture<FloorPlacement>::UI_BUTTON}},
      {"two fingers", {FLOOR, FLOOR + glm::vec2(200.f, 0.f)}},
      {"no surface", {{1100.f, 300.f}}},
  };
  ASSERT_TRUE(a.LoadCar());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The fingers of a case come down before the same step, so the two-finger case has no frame
    // with a single finger that could pass for a tap.
    for (size_t i = 0; i < c.fingers.size(); ++i) a.Down(int(i), c.fingers[i]);
    h.Step();
    for (size_t i = 0; i < c.fingers.size(); ++i) a.Up(int(i));
    // 40 steps are about 1.33 s, longer than the delay, so a placement wrongly started would show
    // by now.
    h.Step(40);
    EXPECT_TRUE(a.Waiting());
    EXPECT_FALSE(a.f.postPanel->activeSelf());
    EXPECT_FALSE(a.Car()->activeSelf());
    EXPECT_EQ(a.Effects(), 0u);
  }
  EXPECT_EQ(a.placer->casts, 1) << "only the tap off the surface got as far as the ray cast";
  a.Tap(FLOOR);
  EXPECT_FALSE(a.Waiting()) << "a proper tap still places";
}

TEST_F(ARObjectPlacement, AFingerAlreadyDownWhenTheCarLoadsDoesNotPlace) {
  a.Down(0, FLOOR);
  h.Step();
  ASSERT_FALSE(a.f.app->CarLoaded()) << "the finger comes down before the car exists";
  ASSERT_TRUE(a.LoadCar());
  // A finger that was already down is now moving rather than beginning, and only a beginning touch
  // may place.
  a.Move(0, FLOOR + glm::vec2(10.f, 0.f));
  h.Step(5);
  EXPECT_TRUE(a.Waiting());
  a.Up(0);
  h.Step(40);
  EXPECT_TRUE(a.Waiting());
  EXPECT_FALSE(a.Car()->activeSelf());
  a.Tap(FLOOR);
  EXPECT_FALSE(a.Waiting()) << "the next fresh touch places";
}

TEST_F(ARObjectPlacement, ASecondTapDuringTheDelayDoesNotRestartThePlacement) {
  SceneObject* car = a.LoadCar();
  a.Tap(FLOOR);  // frames 0 and 1 of the delay
  h.Step(13);
  // This tap lands on frame 15. Had it restarted the delay, the car would appear around frame 45
  // instead of 30.
  a.Tap({600.f, 500.f});  // half a second in, elsewhere on the floor
  EXPECT_EQ(a.Effects(), 1u) << "no second effect";
  h.Step(15);  // 31 frames after the first tap
  ASSERT_TRUE(car->activeSelf()) << "placed on the first tap's schedule";
  EXPECT_NEAR(glm::length(car->transform()->position() - FLOOR_POINT), 0.f, 1e-5f);
  // Runs on to about frame 61, past the point where a second placement would have moved the car to
  // (6, 0, 5).
  h.Step(30);
  EXPECT_NEAR(glm::length(car->transform()->position() - FLOOR_POINT), 0.f, 1e-5f) << "and not placed again";
}

TEST_F(ARObjectPlacement, DisablingTheControllerNeitherStopsThePlacementNorTouchesTheEnvironment) {
  SceneObject* env = h.scene().CreateObject("ArEnvironment");
  a.placer->enviroment = env;
  SceneObject* car = a.LoadCar();
  a.Tap(FLOOR);
  // Set by hand so that the check sees just the effect of disabling. The second half repeats this
  // with the environment off, so a controller that forced either state would fail.
  env->SetActive(true);
  a.placer->SetEnabled(false);
  EXPECT_TRUE(env->activeSelf());
  h.Step(30);
  EXPECT_TRUE(car->activeSelf()) << "the placement routine ran on";
  a.placer->SetEnabled(true);
  env->SetActive(false);
  a.placer->SetEnabled(false);
  a.placer->SetEnabled(true);
  EXPECT_FALSE(env->activeSelf());
}

// Places the car, then holds ObjectPressed as CarPressed would.
class ARPlacedCar : public ARObjectPlacement {
 protected:
  void SetUp() override {
    car = a.LoadCar();
    a.Tap(FLOOR);
    // The tap and these steps add up to more than one second, so the delay is over. The log is
    // cleared afterwards so that tests can count lines from zero.
    h.Step(32);
    ASSERT_TRUE(car->activeSelf());
    h.log().Clear();
  }
  float Yaw() const { return car->transform()->eulerAngles().y; }
  SceneObject* car = nullptr;
};

TEST_F(ARPlacedCar, AHeldFingerDragsOnlyInFramesInWhichItMoves) {
  a.f.app->SetObjectPressed(true);
  a.Down(0, FLOOR);
  h.Step();
  EXPECT_EQ(h.input().vibrationCount(), 0) << "a Began frame gives no drag point";
  // With no drag point yet the target is where the car was placed: it stays.
  float x = 4.f;
  EXPECT_NEAR(car->transform()->position().x, x, 1e-4f);
  a.Move(0, FLOOR + glm::vec2(300.f, 0.f));
  h.Step();
  EXPECT_EQ(h.input().vibrationCount(), 1) << "the drag starts on the first move";
  // Each step covers a third of the distance left: the first takes x from 4 to 4 + (7 - 4) / 3 =
  // 5. After 60 more steps the remainder is far below the tolerance.
  x += (7.f - x) / 3.f;
  EXPECT_NEAR(car->transform()->position().x, x, 1e-4f);
  const int castsBefore = a.placer->casts;
  h.Step(60);
  EXPECT_EQ(a.placer->casts, castsBefore) << "a resting finger is not cast";
  EXPECT_NEAR(car->transform()->position().x, 7.f, 1e-3f);
  a.Move(0, {1100.f, 300.f});  // off the floor: no point, the target stays
  h.Step(30);
  EXPECT_NEAR(car->transform()->position().x, 7.f, 1e-3f);
}

// One finger rests at the pivot; the other starts R to its right and swings by `degrees` around
// it, clockwise for positive values (y is up on the screen).
struct Swing {
  const char* what;
  int movingFinger;
  float degrees;
};

TEST_F(ARPlacedCar, TwoFingerTwistTurnsThreeTimesTheSwingClockwiseForClockwiseAndLogsTheAngles) {
  const Swing swings[] = {
      {"finger 0 clockwise", 0, 10.f},
      {"finger 0 counter-clockwise", 0, -10.f},
      {"finger 1 clockwise", 1, 5.f},
      {"finger 1 counter-clockwise", 1, -20.f},
  };
  const glm::vec2 pivot{640.f, 360.f};
  const float R = 200.f;
  for (const Swing& s : swings) {
    SCOPED_TRACE(s.what);
    // For 10 degrees clockwise, finger 0 goes from (840, 360) to about (837, 325), which is down
    // on a screen with y up, and the car should turn by +30.
    const glm::vec2 from = pivot + glm::vec2(R, 0.f);
    const glm::vec2 f0 = s.movingFinger == 0 ? from : pivot;
    const glm::vec2 f1 = s.movingFinger == 0 ? pivot : from;
    a.Down(0, f0);
    h.Step();
    a.Down(1, f1);
    h.Step();  // the second finger comes down: the old positions are taken
    const float before = Yaw();
    const float rad = glm::radians(-s.degrees);  // clockwise is a negative screen angle
    const glm::vec2 r = from - pivot;
    const glm::vec2 to = pivot + glm::vec2(r.x * std::cos(rad) - r.y * std::sin(rad),
                                            r.x * std::sin(rad) + r.y * std::cos(rad));
    // Cleared after both fingers are down, so the line counted below comes from the moving step
    // alone.
    h.log().Clear();
    a.Move(s.movingFinger, to);
    h.Step();
    // Signed, so a turn of the right size in the wrong direction fails. The yaw carries over from
    // one swing to the next, which is why it is read afresh for each.
    const float turned = math::DeltaAngle(before, Yaw());
    EXPECT_NEAR(turned, 3.f * s.degrees, 0.05f);
    ASSERT_EQ(h.log().Lines(LogLevel::Info).size(), 1u);
    EXPECT_EQ(h.log().Lines(LogLevel::Info)[0], FormatVector(car->transform()->eulerAngles()));
    EXPECT_NEAR(car->transform()->eulerAngles().x, 0.f, 1e-3f) << "only the yaw changes";
    // Both fingers are lifted and the frames run, so the next swing starts from newly taken
    // positions.
    a.Up(0);
    a.Up(1);
    h.Step(2);
  }
}

TEST_F(ARPlacedCar, BothFingersMovingAddUpAndAPinchHardlyTurns) {
  a.Down(0, {540.f, 360.f});
  h.Step();
  a.Down(1, {740.f, 360.f});
  h.Step();
  float before = Yaw();
  h.log().Clear();
  // Both swing clockwise about the middle; each is measured about its partner's old position.
  a.Move(0, {540.f, 380.f});
  a.Move(1, {740.f, 340.f});
  h.Step();
  // atan(20 / 200) is about 5.71 degrees per finger, so the car turns 3 * 11.42 = 34.3. Measured
  // about the partner's new position each angle would be atan(40 / 200), about 11.31, and the turn
  // nearly twice as large.
  const float e0 = glm::degrees(std::atan2(20.f, 200.f));
  const float e1 = glm::degrees(std::atan2(20.f, 200.f));
  EXPECT_NEAR(math::DeltaAngle(before, Yaw()), 3.f * (e0 + e1), 0.05f);
  EXPECT_EQ(h.log().Lines(LogLevel::Info).size(), 1u) << "one line per step";
  a.Up(0);
  a.Up(1);
  h.Step(2);

  a.Down(0, {440.f, 360.f});
  h.Step();
  a.Down(1, {840.f, 360.f});
  h.Step();
  before = Yaw();
  // The gap shrinks from 400 to 200 pixels while both fingers stay at y = 360, so the direction
  // between them doesn't change.
  for (int i = 1; i <= 5; ++i) {
    a.Move(0, {440.f + 20.f * float(i), 360.f});
    a.Move(1, {840.f - 20.f * float(i), 360.f});
    h.Step();
  }
  EXPECT_NEAR(math::DeltaAngle(before, Yaw()), 0.f, 0.05f) << "fingers moving straight at each other";
}

TEST_F(ARPlacedCar, ForcedSimpleModeTurnsNothingAndLogsNothing) {
  a.f.app->forcedSimpleMode = true;
  const float before = Yaw();
  a.Down(0, {540.f, 360.f});
  h.Step();
  a.Down(1, {740.f, 360.f});
  h.Step();
  // A swing of atan(60 / 200), about 16.7 degrees, which would turn the car by some 50 degrees
  // outside simple mode.
  a.Move(0, {540.f, 300.f});
  h.Step();
  EXPECT_FLOAT_EQ(Yaw(), before);
  EXPECT_TRUE(h.log().Lines(LogLevel::Info).empty());
}

TEST_F(ARPlacedCar, OneOrThreeFingersTurnNothing) {
  const float before = Yaw();
  a.Down(0, {540.f, 360.f});
  h.Step();
  a.Move(0, {540.f, 300.f});
  h.Step();
  // Both extra fingers come down before the same step, so the count goes from one to three and no
  // frame has exactly two.
  a.Down(1, {740.f, 360.f});
  a.Down(2, {900.f, 360.f});
  h.Step();
  a.Move(0, {500.f, 200.f});
  h.Step();
  EXPECT_FLOAT_EQ(Yaw(), before);
  EXPECT_TRUE(h.log().Lines(LogLevel::Info).empty());
}

TEST(ARObjectPlacementMath, AngleAndPerp) {
  using C = ARObjectPlacementController;
  // Perp is a quarter turn counter-clockwise, (x, y) to (-y, x), so (2, 3) gives (-3, 2).
  EXPECT_NEAR(C::Perp({1.f, 0.f}).x, 0.f, 1e-6f);
  EXPECT_NEAR(C::Perp({1.f, 0.f}).y, 1.f, 1e-6f);
  EXPECT_NEAR(C::Perp({2.f, 3.f}).x, -3.f, 1e-5f);
  EXPECT_NEAR(C::Perp({2.f, 3.f}).y, 2.f, 1e-5f);
  // The second vector is five times as long, which must not affect the angle; the result is in
  // degrees.
  EXPECT_NEAR(C::Angle({1.f, 0.f}, {0.f, 5.f}), 90.f, 1e-4f);
  EXPECT_NEAR(C::Angle({1.f, 0.f}, {-1.f, 0.f}), 180.f, 1e-3f);
  EXPECT_EQ(C::Angle({0.f, 0.f}, {1.f, 0.f}), 0.f) << "a zero vector has no angle";
  EXPECT_EQ(C::Angle({1e-8f, 0.f}, {1e-8f, 0.f}), 0.f) << "below the length threshold";
}

TEST(ARKitObjectPlacement, NeverPlacesAndNeverDrags) {
  ARPlacementFixture<ARKitObjectPlacementController> a;
  SceneObject* car = a.LoadCar();
  for (int i = 0; i < 3; ++i) {
    a.Tap(FLOOR);
    // Waits out the one-second delay after each tap, so a late placement would be caught too.
    a.f.h.Step(40);
  }
  EXPECT_TRUE(a.Waiting()) << "the waiting panel stays up";
  EXPECT_FALSE(car->activeSelf());
  EXPECT_EQ(a.Effects(), 0u);
  glm::vec3 p;
  a.Down(0, FLOOR);
  a.f.h.Step();
  // A moving finger is what gives a drag point with the floor controller above; here the answer
  // has to be false. The point has no initial value, so the zero must be written by the call.
  a.Move(0, FLOOR + glm::vec2(50.f, 0.f));
  a.f.h.Step();
  EXPECT_FALSE(a.placer->UpdateObjectPlacementPossible(p));
  EXPECT_EQ(p, glm::vec3(0.f));
}

}  // namespace
}  // namespace showroom
