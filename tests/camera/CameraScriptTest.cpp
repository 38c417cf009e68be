/*
 * Steps a CameraScript through made-up mouse, touch and key input and checks its angles, distance
 * and position after chosen frames. The camera keeps current values that glide toward wanted ones.
 * In free mode drags and pinches change the wanted values; MoveToAngle and MoveToCustomize start
 * view mode, which remembers the state before it. A drag in an ordinary view, or MoveAwayCustom
 * when the custom view began in free mode, starts the return, and view mode ends once the camera
 * is within the tolerance passed with the view.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CameraFixture.h"
#include "camera/CameraScript.h"
#include "camera/CameraScriptWithXLimit.h"
#include "engine/core/Application.h"

namespace showroom::test {
namespace {

class CameraScriptTest : public CameraFixture {
 protected:
  template <typename T = CameraScript> T* AddScript() {
    auto* s = cameraObject->AddComponent<T>();
    s->target = targetObject->transform();
    s->Awake();  // creation ran before the target was set; take its position as the scene would
    script = s;
    return s;
  }
  static Angles View(float yaw, float pitch, float distance) {
    Angles a;
    a.wantedX = yaw;
    a.wantedY = pitch;
    a.distance = distance;
    return a;
  }
  // A mouse drag of one frame: button held and the pointer moving.
  void MouseDrag(glm::vec2 from, glm::vec2 to) {
    // The press gets a frame of its own, so the movement arrives with the button already held. The
    // release takes a third frame, so callers see the state one frame after the movement.
    h.Feed(InputEvent::MouseMove(from));
    h.Feed(InputEvent::MouseButtonDown(0, from));
    h.Step();
    h.Feed(InputEvent::MouseMove(to));
    h.Step();
    h.Feed(InputEvent::MouseButtonUp(0, to));
    h.Step();
  }
  CameraScript* script = nullptr;
};

TEST_F(CameraScriptTest, NewWantedRotationPlacesAYawInTheCurrentTurn) {
  AddScript();
  struct Case { float current, in, out; };
  // Whole turns are cut toward zero, then the angle is added: 725.3 holds two turns, so 30 becomes
  // 720 + 30 = 750. At -359 there is no whole turn yet, so 30 stays 30, where rounding down would
  // give -330.
  for (Case c : {Case{725.3f, 30.f, 750.f}, Case{-400.f, 30.f, -330.f}, Case{359.f, 30.f, 30.f},
                 Case{-359.f, 30.f, 30.f}, Case{720.f, -10.f, 710.f}}) {
    script->curRotationAngleX = c.current;
    EXPECT_FLOAT_EQ(script->NewWantedRotation(c.in), c.out) << c.current;
  }
}

TEST_F(CameraScriptTest, FocusGlidesAfterTheTargetWithItsOffsetOnTheGround) {
  targetObject->transform()->SetPosition({10.f, 0.f, 0.f});
  AddScript();
  script->strafe = {0.f, 5.f, 2.f};
  script->Awake();
  EXPECT_EQ(script->strafe, glm::vec3(0.f, 0.f, 2.f)) << "no height offset";
  EXPECT_EQ(script->FocusPoint(), glm::vec3(10.f, 0.f, 0.f));
  h.Step();
  targetObject->transform()->SetPosition({20.f, 0.f, 0.f});
  glm::vec3 focus = script->FocusPoint();
  const glm::vec3 goal{20.f, 0.f, 2.f};
  for (int i = 0; i < 4; ++i) {
    h.Step();
    // Each frame closes 5 * DT = 1/6 of the remaining gap, so x goes from 10 to about 11.67 first.
    // The model starts from the script's own focus because the step before the move had already
    // begun the glide toward the offset.
    focus += (goal - focus) * (5.f * DT);
    EXPECT_NEAR(glm::distance(script->FocusPoint(), focus), 0.f, 1e-4f) << i;
  }
  // The camera sits 0.2 above the view line, `distance` behind the focus.
  glm::vec3 p = cameraObject->transform()->position();
  EXPECT_NEAR(glm::distance(p, focus + glm::vec3(0.f, 0.2f, -script->distance)), 0.f, 1e-3f);
}

TEST_F(CameraScriptTest, FreeModeTurnsWithoutWrappingTheYawAndZoomsOnlyWithTheSecondFinger) {
  AddScript();
  h.Step();
  Down(0, FREE_POINT);
  h.Step();
  Move(0, FREE_POINT + glm::vec2(-40.f, 10.f));
  h.Step();
  // Half a degree per pixel: -40 px in x gives a yaw of -20, and +10 px in y a pitch of -5.
  EXPECT_NEAR(script->wantedRotationAngleX, -20.f, 1e-4f);
  EXPECT_NEAR(script->wantedRotationAngleY, -5.f, 1e-4f);
  Up(0);
  h.Step(2);
  script->wantedRotationAngleX = 350.f;
  script->curRotationAngleX = 0.f;
  h.Step();
  // One frame covers DT of the gap, 350 / 30 = 11.67 degrees upward; a shortest-way turn would go
  // below 0 instead.
  EXPECT_NEAR(script->curRotationAngleX, 350.f * DT, 1e-3f) << "plain lerp the long way";
  // Pinch: a move of the first finger alone does not zoom.
  const float want = script->wantDistance;
  Down(0, {500.f, 300.f});
  Down(1, {700.f, 300.f});
  h.Step();
  Move(0, {400.f, 300.f});
  h.Step();
  EXPECT_FLOAT_EQ(script->wantDistance, want);
  Move(1, {800.f, 300.f});
  h.Step();
  // 200 px apart at the last step, 400 now: 20 units nearer.
  EXPECT_NEAR(script->wantDistance, glm::max(want - 20.f, script->minDist), 1e-4f);
}

TEST_F(CameraScriptTest, FreeModeKeepsPitchAndDistanceInTheirLimits) {
  AddScript();
  h.Step();
  script->wantedRotationAngleY = 120.f;
  script->wantDistance = 500.f;
  h.Step();
  EXPECT_FLOAT_EQ(script->wantedRotationAngleY, 80.f);
  EXPECT_FLOAT_EQ(script->wantDistance, 160.f);
  EXPECT_LE(script->distance, 160.f);
  // Both pitches are put below the limit because the current one is clamped itself: a glide from
  // -60 would not reach -20 in one frame.
  script->curRotationAngleY = -60.f;
  script->wantedRotationAngleY = -60.f;
  h.Step();
  EXPECT_FLOAT_EQ(script->curRotationAngleY, -20.f);
  EXPECT_FLOAT_EQ(script->wantedRotationAngleY, -20.f);
}

TEST_F(CameraScriptTest, AViewRemembersTheFirstStateAndADragBringsTheCameraBack) {
  AddScript();
  script->curRotationAngleX = script->wantedRotationAngleX = 40.f;
  script->curRotationAngleY = script->wantedRotationAngleY = 10.f;
  h.Step(2);
  const glm::vec3 start = cameraObject->transform()->position();
  script->MoveToAngle(View(120.f, 30.f, 4.f), 0.05f);
  EXPECT_TRUE(script->InViewMode());
  EXPECT_FLOAT_EQ(script->wantedRotationAngleX, 120.f);
  h.Step(10);
  script->MoveToAngle(View(200.f, 20.f, 6.f), 0.05f);  // a second view keeps the first memory
  h.Step(30);
  EXPECT_GT(script->curRotationAngleX, 120.f);
  MouseDrag({400.f, 300.f}, {420.f, 300.f});
  EXPECT_TRUE(script->Returning());
  // The return aims at the yaw of 40 and pitch of 10 from before the first view, not at the 120
  // and 30 wanted when the second one began.
  EXPECT_FLOAT_EQ(script->wantedRotationAngleX, 40.f);
  EXPECT_FLOAT_EQ(script->wantedRotationAngleY, 10.f);
  EXPECT_FLOAT_EQ(script->wantDistance, 10.f);
  ASSERT_TRUE(h.StepUntil([&] { return !script->InViewMode(); }, 900));
  EXPECT_LT(glm::distance(cameraObject->transform()->position(), start), 0.05f);
}

TEST_F(CameraScriptTest, SmallMouseMotionOrNoButtonIsNoTakeOver) {
  AddScript();
  h.Step();
  script->MoveToAngle(View(90.f, 0.f, 8.f), 0.05f);
  MouseDrag({400.f, 300.f}, {400.4f, 300.f});  // 0.04 on the axis
  EXPECT_FALSE(script->Returning());
  h.Feed(InputEvent::MouseMove({100.f, 100.f}));
  h.Step();
  h.Feed(InputEvent::MouseMove({300.f, 100.f}));
  h.Step();
  EXPECT_FALSE(script->Returning());
}

TEST_F(CameraScriptTest, WithoutApproximationTheReturnNeverEnds) {
  AddScript();
  h.Step();
  // The zero tolerance keeps the return from ending: 600 frames, or 20 seconds, later the camera
  // still counts as in view mode.
  script->MoveToAngle(View(90.f, 0.f, 8.f), 0.f);
  h.Step(5);
  MouseDrag({400.f, 300.f}, {440.f, 300.f});
  ASSERT_TRUE(script->Returning());
  h.Step(600);
  EXPECT_TRUE(script->InViewMode());
}

TEST_F(CameraScriptTest, ACustomViewHoldsUntilMovedAwayAndADragDoesNotEndIt) {
  AddScript();
  h.Step();
  script->MoveToCustomize(View(60.f, 20.f, 3.f), 0.05f);
  EXPECT_TRUE(script->ShowingCustom());
  // A custom view has its own goal: the current yaw glides to 60 while the wanted yaw stays at 0.
  EXPECT_FLOAT_EQ(script->wantedRotationAngleX, 0.f) << "the wanted values stay";
  h.Step(20);
  MouseDrag({400.f, 300.f}, {460.f, 300.f});
  EXPECT_FALSE(script->Returning());
  EXPECT_TRUE(script->ShowingCustom());
  h.Step(200);
  EXPECT_NEAR(script->curRotationAngleX, 60.f, 0.01f);
  EXPECT_NEAR(script->distance, 3.f, 0.01f);
  script->MoveAwayCustom();
  EXPECT_FALSE(script->ShowingCustom());
  EXPECT_TRUE(script->Returning());
  ASSERT_TRUE(h.StepUntil([&] { return !script->InViewMode(); }, 900));
}

TEST_F(CameraScriptTest, ACustomViewOverAViewGoesBackToThatView) {
  AddScript();
  h.Step();
  script->MoveToAngle(View(90.f, 10.f, 6.f), 0.05f);
  h.Step(5);
  script->MoveToCustomize(View(-30.f, 20.f, 3.f), 0.05f);
  h.Step(5);
  script->MoveAwayCustom();
  // The earlier view (yaw 90, distance 6) is taken up again instead of a return, so view mode
  // stays on.
  EXPECT_FALSE(script->Returning());
  EXPECT_TRUE(script->InViewMode());
  h.Step(300);
  EXPECT_NEAR(script->curRotationAngleX, 90.f, 0.01f);
  EXPECT_NEAR(script->distance, 6.f, 0.01f);
}

TEST_F(CameraScriptTest, EscapeQuitsInFreeModeEvenWhileTurningIsOff) {
  AddScript();
  h.Step();
  script->canRotate = false;
  Down(0, FREE_POINT);
  h.Step();
  Move(0, FREE_POINT + glm::vec2(30.f, 0.f));
  h.Step();
  EXPECT_FLOAT_EQ(script->wantedRotationAngleX, 0.f);
  EXPECT_FALSE(Application::quitRequested);
  Key("Escape");
  EXPECT_TRUE(Application::quitRequested);
}

TEST_F(CameraScriptTest, YawLimitsHoldInFreeModeOnly) {
  auto* limited = AddScript<CameraScriptWithXLimit>();
  EXPECT_FLOAT_EQ(limited->xMinLimit, 0.f);
  EXPECT_FLOAT_EQ(limited->xMaxLimit, 180.f);
  h.Step();
  limited->wantedRotationAngleX = 250.f;
  h.Step();
  EXPECT_FLOAT_EQ(limited->wantedRotationAngleX, 180.f);
  EXPECT_LE(limited->curRotationAngleX, 180.f);
  limited->wantedRotationAngleX = -40.f;
  h.Step();
  EXPECT_FLOAT_EQ(limited->wantedRotationAngleX, 0.f);
  EXPECT_GE(limited->curRotationAngleX, 0.f);
  // The current yaw is still gliding down to 0 here, and the view remembers this value rather than
  // the wanted 0.
  const float inRange = limited->curRotationAngleX;
  // A view may turn it outside the range; a wide arrival tolerance ends the return while the
  // yaw is still outside, and free mode brings it back in its first frame.
  limited->MoveToAngle(View(270.f, 0.f, 10.f), 100.f);
  h.Step(200);
  EXPECT_LT(limited->curRotationAngleX, -80.f) << "the shortest way to 270 goes below 0";
  // Fed by hand because MouseDrag steps once more for the release, and that frame would already
  // end the return before Returning could be checked.
  h.Feed(InputEvent::MouseMove({400.f, 300.f}));
  h.Feed(InputEvent::MouseButtonDown(0, {400.f, 300.f}));
  h.Step();
  h.Feed(InputEvent::MouseMove({440.f, 300.f}));
  h.Step();
  ASSERT_TRUE(limited->Returning());
  // From about -90 back to the remembered yaw is less than 100 degrees, so the tolerance is met at
  // once, with the yaw still outside its limits.
  h.Step();
  ASSERT_FALSE(limited->InViewMode());
  EXPECT_LT(limited->curRotationAngleX, -70.f);
  h.Step();
  EXPECT_FLOAT_EQ(limited->curRotationAngleX, 0.f);
  EXPECT_NEAR(limited->wantedRotationAngleX, inRange, 1e-3f) << "the remembered yaw";
}

}  // namespace
}  // namespace showroom::test
