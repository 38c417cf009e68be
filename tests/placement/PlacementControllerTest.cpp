/*
 * Checks how the controller places, drags, retargets and turns an object over simulated floor
 * planes, without the application controller. Touches are fed to the harness and take effect on
 * the next step, and each step lasts a quarter second, so the one-second hold is four steps.
 * Expected positions come from FloorAt, which casts the same pixel onto height 0. PlaceObject sets
 * the target that the touch tests then move or turn, so most of them call it first.
 */
#include <gtest/gtest.h>

#include "ARWorldFixture.h"
#include "engine/core/MathUtil.h"
#include "engine/physics/BoxCollider.h"
#include "placement/ARObjectPlacementController.h"
#include "placement/PlacementController.h"

namespace showroom {
namespace {

// Counts the placed-first-time event.
class Counter : public Component {
 public:
  // Tells a single firing from a repeated one, which a flag could not.
  int count = 0;
  void Add() { ++count; }
};

// The controller shares the rig object with the raycast manager that the base fixture added, and
// the rig is switched on only when both are there. The listener is attached before a test can
// place anything, so the count includes the very first placement.
class PlacementControllerTest : public test::ARWorldFixture {
 protected:
  PlacementControllerTest() {
    provider->planes = {test::TestFloorProvider::Floor(1, 1.f)};
    controller = rig->AddComponent<PlacementController>();
    rig->SetActive(true);
    counter = h.scene().CreateObject("Counter")->AddComponent<Counter>();
    controller->onPlacedFirstTime.AddListener(Action<>::Of(counter, &Counter::Add));
    box = h.scene().CreateObject("Box");
    box->SetActive(false);
    h.Step();
  }
  glm::vec3 Pos(SceneObject* o) const { return o->transform()->position(); }

  PlacementController* controller = nullptr;
  Counter* counter = nullptr;
  SceneObject* box = nullptr;
};

TEST_F(PlacementControllerTest, FirstPlaceObjectGoesToTheSurfaceAtTheScreenCentreThenToTheLastPlacement) {
  // Starts well away from the floor point, so the position check fails if the object is shown but
  // not moved.
  box->transform()->SetPosition({5.f, 5.f, 5.f});
  controller->PlaceObject(box);
  EXPECT_TRUE(box->activeSelf()) << "an inactive target is shown";
  EXPECT_NEAR(glm::length(Pos(box) - FloorAt(CENTRE)), 0.f, 1e-4f);
  EXPECT_EQ(counter->count, 1);
  EXPECT_TRUE(controller->PlacedFirstTime());

  SceneObject* other = h.scene().CreateObject("Other");
  other->transform()->SetPosition({-3.f, 2.f, 1.f});
  controller->PlaceObject(other);
  EXPECT_EQ(controller->targetObject.Get(), other->transform());
  EXPECT_NEAR(glm::length(Pos(other) - Pos(box)), 0.f, 1e-5f) << "the later one joins the last placement";
  EXPECT_EQ(counter->count, 1) << "the event fires once";
}

TEST_F(PlacementControllerTest, AHigherPlaneExtendedToInfinityDoesNotLiftTheTargetOffTheFloor) {
  ARPlane table = test::TestFloorProvider::Floor(2, 0.3f);
  // Stands to the side of the centre ray but above the floor. A cast that ignored the plane's
  // outline would meet its height of 0.7 before the floor at 0.
  table.pose.position = {0.6f, 0.7f, 0.f};
  provider->planes.push_back(table);
  controller->PlaceObject(box);
  EXPECT_NEAR(glm::length(Pos(box) - FloorAt(CENTRE)), 0.f, 1e-4f);
}

TEST_F(PlacementControllerTest, TheScreenCentreIsHalvedInWholePixels) {
  // Odd sizes expose the rounding: 1281 / 2 is 640 in whole numbers and 640.5 otherwise, and 721 /
  // 2 is 360 or 360.5.
  Screen::SetSize(1281, 721);
  controller->PlaceObject(box);
  const glm::vec3 whole = FloorAt({640.f, 360.f});
  const glm::vec3 exact = FloorAt({640.5f, 360.5f});
  // Guards the check itself: if the two floor points were nearly equal, the next line would pass
  // with either kind of halving.
  ASSERT_GT(glm::length(whole - exact), 1e-4f);
  EXPECT_NEAR(glm::length(Pos(box) - whole), 0.f, 1e-5f);
  // The screen size is static state that outlives this test, so it is put back.
  Screen::SetSize(1280, 720);
}

TEST_F(PlacementControllerTest, WithNoSurfaceUnderTheCentreTheEventStillFiresAndLaterPlacementsGoToZero) {
  provider->planes.clear();
  box->transform()->SetPosition({5.f, 5.f, 5.f});
  controller->PlaceObject(box);
  EXPECT_EQ(counter->count, 1);
  EXPECT_TRUE(box->activeSelf());
  EXPECT_EQ(Pos(box), glm::vec3(5.f, 5.f, 5.f)) << "not moved";
  SceneObject* other = h.scene().CreateObject("Other");
  other->transform()->SetPosition({1.f, 1.f, 1.f});
  controller->PlaceObject(other);
  // The failed cast stored no placement, yet the first placement counts as done, so the second
  // object joins a stored position that is still zero.
  EXPECT_EQ(Pos(other), glm::vec3(0.f));
}

TEST_F(PlacementControllerTest, ASingleTouchMovesTheTargetOnlyAfterASecondOfHolding) {
  controller->PlaceObject(box);
  const glm::vec2 spot{800.f, 500.f};
  // Held for three quarters of a second, then lifted: nothing moves.
  Down(0, spot);
  h.Step(3);
  // 1 - 3 x 0.25 = 0.25; quarters are exact in binary, so no rounding error can shift the frame in
  // which the hold completes.
  EXPECT_FLOAT_EQ(controller->CountdownTimer(), 0.25f);
  Up(0);
  h.Step();
  EXPECT_FLOAT_EQ(controller->CountdownTimer(), 1.f) << "an ended touch starts the hold over";
  EXPECT_NEAR(glm::length(Pos(box) - FloorAt(CENTRE)), 0.f, 1e-4f);
  h.Step();
  // The next touch counts from a full second again: moves in its fourth frame, not before.
  Down(0, spot);
  h.Step(3);
  EXPECT_NEAR(glm::length(Pos(box) - FloorAt(CENTRE)), 0.f, 1e-4f);
  h.Step();
  EXPECT_NEAR(glm::length(Pos(box) - FloorAt(spot)), 0.f, 1e-4f);
  // From then on it follows the finger every frame, without smoothing, keeping its rotation.
  box->transform()->SetRotation(math::Euler(0.f, 30.f, 0.f));
  const glm::vec2 next{500.f, 200.f};
  Move(0, next);
  h.Step();
  EXPECT_NEAR(glm::length(Pos(box) - FloorAt(next)), 0.f, 1e-4f);
  EXPECT_NEAR(box->transform()->eulerAngles().y, 30.f, 1e-3f);
  EXPECT_NEAR(glm::length(controller->PlacementPosition() - FloorAt(next)), 0.f, 1e-4f);
  // Once the floor is lost the cast finds nothing: the target stays.
  provider->planes.clear();
  Move(0, {700.f, 300.f});
  h.Step();
  EXPECT_NEAR(glm::length(Pos(box) - FloorAt(next)), 0.f, 1e-4f);
}

// Lifting a finger resets the hold to one second, but a cancel does not. The 0.25 s left also
// stands still while no finger is down, so the next touch uses it up in a single frame.
TEST_F(PlacementControllerTest, ACancelledTouchLeavesTheCountdownWhereItWas) {
  controller->PlaceObject(box);
  const glm::vec2 spot{800.f, 500.f};
  Down(0, spot);
  h.Step(3);  // 0.25 s left
  Cancel(0);
  h.Step(2);
  EXPECT_FLOAT_EQ(controller->CountdownTimer(), 0.25f);
  Down(0, spot);
  h.Step();
  EXPECT_NEAR(glm::length(Pos(box) - FloorAt(spot)), 0.f, 1e-4f) << "moves in the new touch's first frame";
}

TEST_F(PlacementControllerTest, ATapOnAColliderRetargetsButNotOnTheUi) {
  controller->PlaceObject(box);
  SceneObject* crate = h.scene().CreateObject("Crate");
  crate->transform()->SetPosition({0.4f, 0.1f, 0.2f});
  crate->AddComponent<BoxCollider>()->size = glm::vec3(0.2f);
  // The crate's centre is at height 0.1 and its side is 0.2, so this aims at the middle of its top
  // face, at 0.2.
  const glm::vec2 onCrate = glm::vec2(Camera::main()->WorldToScreenPoint(glm::vec3(0.4f, 0.2f, 0.2f)));
  // The pick ray follows the pointer.
  h.Feed(InputEvent::MouseMove(onCrate));
  Down(0, onCrate);
  h.Step();
  EXPECT_EQ(controller->targetObject.Get(), crate->transform());
  Up(0);
  h.Step(2);

  // The tap has made the crate the target, so the box is set again by hand before trying the
  // button.
  controller->targetObject = box->transform();
  h.Feed(InputEvent::MouseMove(UI_BUTTON));
  Down(0, UI_BUTTON);
  h.Step(8);  // two seconds on the button
  EXPECT_EQ(controller->targetObject.Get(), box->transform()) << "not retargeted";
  EXPECT_FLOAT_EQ(controller->CountdownTimer(), 1.f) << "no hold counted";
  EXPECT_NEAR(glm::length(Pos(box) - FloorAt(CENTRE)), 0.f, 1e-4f);
}

// The turn about the target's own up axis: 3 x (Angle(P - I_other, Perp(I - I_other)) - 90).
TEST_F(PlacementControllerTest, TwoFingersTurnTheTargetRelativelyWithoutALogLine) {
  controller->PlaceObject(box);
  box->transform()->SetRotation(math::Euler(0.f, 40.f, 0.f));
  struct Case {
    const char* what;
    // Index of the finger that moves; the other one rests on the pivot.
    int moving;
    float degrees;  // clockwise positive
  };
  const Case cases[] = {{"finger 0 clockwise", 0, 10.f}, {"finger 1 counter-clockwise", 1, -15.f}};
  const glm::vec2 pivot{640.f, 360.f};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const glm::vec2 from = pivot + glm::vec2(200.f, 0.f);
    Down(0, c.moving == 0 ? from : pivot);
    // The fingers land in separate frames and the heading is read after both are down, so only the
    // move below is measured.
    h.Step();
    Down(1, c.moving == 0 ? pivot : from);
    h.Step();
    const float before = box->transform()->eulerAngles().y;
    // Negated because angles grow counter-clockwise with y up. For 10 degrees clockwise the finger
    // ends at -10, which is 100 from the perpendicular, and 3 x (100 - 90) = 30.
    const float a = glm::radians(-c.degrees);
    const glm::vec2 to = pivot + glm::vec2(200.f * std::cos(a), 200.f * std::sin(a));
    h.log().Clear();
    Move(c.moving, to);
    h.Step();
    EXPECT_NEAR(math::DeltaAngle(before, box->transform()->eulerAngles().y), 3.f * c.degrees, 0.05f);
    EXPECT_TRUE(h.log().Lines(LogLevel::Info).empty());
    Up(0);
    Up(1);
    h.Step(2);
  }
}

// Finger 0 ends exactly where finger 1 went down, so the vector between them is zero and has no
// direction. Its angle counts as 0, giving 3 x (0 - 90) = -270, the same heading as +90.
TEST_F(PlacementControllerTest, AFingerMovingOntoThePartnersOldSpotCountsAsAZeroAngle) {
  controller->PlaceObject(box);
  const float before = box->transform()->eulerAngles().y;
  Down(0, {440.f, 360.f});
  h.Step();
  Down(1, {840.f, 360.f});
  h.Step();
  Move(0, {840.f, 360.f});
  h.Step();
  EXPECT_NEAR(math::DeltaAngle(before, box->transform()->eulerAngles().y), math::DeltaAngle(0.f, -270.f), 1e-3f);
}

TEST_F(PlacementControllerTest, WithoutATargetTouchesDoNothing) {
  ASSERT_FALSE(controller->targetObject);
  Down(0, {800.f, 500.f});
  Down(1, {400.f, 500.f});
  h.Step();
  Move(0, {800.f, 300.f});
  h.Step();
  Up(1);
  // One finger is still down for 1.5 s, longer than the hold needs, so a missing target is the
  // only thing that stops a move.
  h.Step(6);
  EXPECT_FALSE(controller->targetObject);
  EXPECT_FALSE(box->activeSelf());
  EXPECT_EQ(counter->count, 0);
}

}  // namespace
}  // namespace showroom
