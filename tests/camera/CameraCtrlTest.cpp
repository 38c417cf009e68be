/*
 * Drives CameraCtrl, the orbit camera, with simulated touches, mouse and wheel, and checks its
 * state frame by frame. Input changes the wanted values (angles, distance, field of view), the
 * current values move towards them by a share of the frame time, and the camera is then placed
 * around the target. A test therefore adds the controller with AddOrbit, sets its fields, steps
 * once so that it starts, and only then feeds input. Expected values contain DT, the frame time,
 * wherever smoothing is involved. Input that begins on the UI panel must leave the view alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "CameraFixture.h"
#include "engine/core/Application.h"

namespace showroom::test {
namespace {

class CameraCtrlTest : public CameraFixture {};

float Deg(float rad) { return rad * 180.f / 3.14159265f; }

TEST_F(CameraCtrlTest, BeforeTheFirstFrameTakesTheCameraFieldOfViewAndItsOwnDistance) {
  AddOrbit();
  EXPECT_EQ(ctrl->thisCamera.Get(), camera) << "found on creation";
  ctrl->distance = 6.f;
  Application::targetFrameRate = 30;
  EXPECT_FALSE(ctrl->canRotate);
  // The first frame copies the starting values: wantedFOV comes from the camera and wantDistance
  // from distance. It also enables rotation and replaces the frame rate set above.
  h.Step();
  EXPECT_FLOAT_EQ(ctrl->wantedFOV, 60.f);
  EXPECT_FLOAT_EQ(ctrl->wantDistance, 6.f);
  EXPECT_TRUE(ctrl->canRotate);
  EXPECT_EQ(Application::targetFrameRate, -1);
}

TEST_F(CameraCtrlTest, DistanceModeFieldOfViewFollowsTheDistance) {
  struct Case { float distance, fov; };
  // Beyond about 26 units the formula passes 179 degrees; the view stays a valid projection.
  for (Case c : {Case{2.7f, 35.f}, Case{10.f, 79.51f}, Case{1.f, 24.63f}, Case{40.f, 179.f}, Case{160.f, 179.f}}) {
    SCOPED_TRACE(c.distance);
    // The old controller goes first, so that a single one drives the camera and the case begins
    // with fresh state.
    if (ctrl) scene().DestroyImmediate(ctrl);
    AddOrbit();
    ctrl->distance = c.distance;
    h.Step();
    // The wanted distance was taken from this same value at the start, so smoothing has nothing to
    // move.
    EXPECT_NEAR(ctrl->distance, c.distance, 1e-5f);
    EXPECT_NEAR(camera->fieldOfView, c.fov, 0.01f);
  }
}

// A portrait window sees across what the same window turned to landscape sees across, so the car
// keeps its width on screen; landscape and square windows take the angle up and down as it is.
TEST_F(CameraCtrlTest, DistanceModeInPortraitSeesAcrossWhatLandscapeSeesAcross) {
  struct Case { int width, height; float distance, fov; };
  // 5 units give 49.02 degrees; in a 720-wide, 1280-high view 110.49 up and down.
  for (Case c : {Case{1280, 720, 5.f, 49.02f}, Case{720, 720, 5.f, 49.02f}, Case{720, 1280, 5.f, 110.49f},
                 Case{1080, 1920, 2.7f, 89.80f}, Case{720, 1280, 40.f, 179.f}}) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.distance);
    Screen::SetSize(c.width, c.height);
    if (ctrl) scene().DestroyImmediate(ctrl);
    AddOrbit();
    ctrl->distance = c.distance;
    h.Step();
    EXPECT_NEAR(camera->fieldOfView, c.fov, 0.01f);
    // Across, the portrait view sees what the turned window sees across: the angle's tangent
    // times the turned window's aspect.
    const float tanHalf = std::tan(camera->fieldOfView * 3.14159265f / 360.f);
    const float turned = std::tan(CameraCtrl::FieldOfViewForDistance(c.distance) * 3.14159265f / 360.f) *
                         std::max(camera->aspect(), 1.f / camera->aspect());
    // At 40 units the angle is held at 179 degrees, so the width can no longer be kept and is not
    // compared.
    if (c.distance < 20.f) EXPECT_NEAR(tanHalf * camera->aspect(), turned, 1e-3f);
  }
}

TEST_F(CameraCtrlTest, OneFingerTurnsHalfADegreePerPixelInTheDirectionOfTheSpeeds) {
  struct Case { float xSpeed, ySpeed, yaw, pitch; };
  // A move of (+40, -20) pixels.
  for (Case c : {Case{250, 120, 20, 10}, Case{-250, 120, -20, 10}, Case{250, -120, 20, -10},
                 Case{-250, -120, -20, -10}}) {
    SCOPED_TRACE(testing::Message() << c.xSpeed << " " << c.ySpeed);
    if (ctrl) scene().DestroyImmediate(ctrl);
    AddOrbit();
    ctrl->xSpeed = c.xSpeed;
    ctrl->ySpeed = c.ySpeed;
    h.Step();
    Down(0, FREE_POINT);
    // The frame of the touch down just records where the drag starts. Turning begins with the next
    // move, measured from that point.
    h.Step();
    EXPECT_EQ(ctrl->LastPointerPosition(), glm::vec3(FREE_POINT, 0.f));
    EXPECT_FALSE(ctrl->isGui);
    Move(0, FREE_POINT + glm::vec2(40.f, -20.f));
    h.Step();
    EXPECT_NEAR(ctrl->wantedRotationAngleX, c.yaw, 1e-4f);
    EXPECT_NEAR(ctrl->wantedRotationAngleY, c.pitch, 1e-4f);
    // Yaw follows at twice the rate of pitch.
    EXPECT_NEAR(ctrl->curRotationAngleX, c.yaw * 2.f * DT, 1e-4f);
    EXPECT_NEAR(ctrl->curRotationAngleY, c.pitch * DT, 1e-4f);
    EXPECT_EQ(ctrl->LastPointerPosition(), glm::vec3(FREE_POINT + glm::vec2(40.f, -20.f), 0.f));
    Up(0);
    // The finger is lifted and its end processed before the next controller is made, so no touch
    // carries over.
    h.Step(2);
  }
}

TEST_F(CameraCtrlTest, AZeroSpeedTurnsNothingOnItsAxis) {
  AddOrbit();
  ctrl->xSpeed = 0.f;
  h.Step();
  Down(0, FREE_POINT);
  h.Step();
  Move(0, FREE_POINT + glm::vec2(40.f, -20.f));
  h.Step();
  EXPECT_FLOAT_EQ(ctrl->wantedRotationAngleX, 0.f);
  EXPECT_NEAR(ctrl->wantedRotationAngleY, 10.f, 1e-4f);
  // A sign computed as the speed divided by its own size would be 0/0 here, and the NaN would
  // spread into the camera position.
  EXPECT_FALSE(std::isnan(cameraObject->transform()->position().x));
}

TEST_F(CameraCtrlTest, StationaryAndCanceledTouchesChangeNothing) {
  AddOrbit();
  h.Step();
  Down(0, FREE_POINT);
  h.Step(3);  // Began, then Stationary
  h.Feed(InputEvent::PointerCancel(0));
  h.Step(2);
  EXPECT_FLOAT_EQ(ctrl->wantedRotationAngleX, 0.f);
  EXPECT_FLOAT_EQ(ctrl->wantedRotationAngleY, 0.f);
}

TEST_F(CameraCtrlTest, ATouchThatBeganOnTheUiNeverTurnsTheViewWhileItLasts) {
  AddOrbit();
  h.Step();
  Down(0, PANEL_CENTER);
  h.Step();
  // isGui is latched when the touch begins, so leaving the panel later does not release it.
  EXPECT_TRUE(ctrl->isGui);
  Move(0, FREE_POINT);  // off the panel
  h.Step();
  Move(0, FREE_POINT + glm::vec2(50.f, 0.f));
  h.Step();
  EXPECT_FLOAT_EQ(ctrl->wantedRotationAngleX, 0.f);
  // A second finger beginning elsewhere does not change the latch.
  Down(1, FREE_POINT + glm::vec2(0.f, 100.f));
  h.Step();
  EXPECT_TRUE(ctrl->isGui);
  Up(1);
  // One finger is left again, but it is the one that began on the panel, so the latch has to
  // survive the change in finger count.
  h.Step(2);
  Move(0, FREE_POINT + glm::vec2(100.f, 0.f));
  h.Step();
  EXPECT_TRUE(ctrl->isGui);
  EXPECT_FLOAT_EQ(ctrl->wantedRotationAngleX, 0.f);
  Up(0);
  h.Step(2);
  // The next single touch outside the UI turns the view again.
  Down(0, FREE_POINT);
  h.Step();
  EXPECT_FALSE(ctrl->isGui);
  Move(0, FREE_POINT + glm::vec2(10.f, 0.f));
  h.Step();
  EXPECT_NEAR(ctrl->wantedRotationAngleX, 5.f, 1e-4f);
}

TEST_F(CameraCtrlTest, WheelZoomsAndClampsOnlyWhileThePointerIsOffTheUi) {
  AddOrbit();
  h.Step();
  ctrl->wantDistance = 500.f;  // beyond maxDist
  PointerAt(PANEL_CENTER);
  Wheel(1.f);
  h.Step();
  // Over the UI the whole zoom step is skipped, including the clamp, so the out-of-range value
  // stays until the pointer leaves the panel.
  EXPECT_FLOAT_EQ(ctrl->wantDistance, 500.f) << "neither wheeled nor clamped over the UI";
  PointerAt(FREE_POINT);
  h.Step();
  EXPECT_FLOAT_EQ(ctrl->wantDistance, 160.f) << "clamped also without a wheel move";
  Wheel(2.f);
  h.Step();
  // One wheel unit is worth 4 units of distance: 160 - 2 * 4 = 152. The next 100 units would go
  // far below zero and stop at the minimum of 1.
  EXPECT_FLOAT_EQ(ctrl->wantDistance, 152.f);
  Wheel(100.f);
  h.Step();
  EXPECT_FLOAT_EQ(ctrl->wantDistance, 1.f);
}

TEST_F(CameraCtrlTest, FieldOfViewModeWheelsAndPinchesTheWantedFieldOfView) {
  AddOrbit();
  ctrl->zoomWithFOV = true;
  h.Step();
  ASSERT_FLOAT_EQ(ctrl->wantedFOV, 60.f);
  PointerAt(FREE_POINT);
  Wheel(1.f);
  h.Step();
  // One wheel unit takes 8 degrees off the wanted angle, 60 - 8 = 52. Turning back by 10 would
  // give 132, which is limited to 85.
  EXPECT_FLOAT_EQ(ctrl->wantedFOV, 52.f);
  EXPECT_NEAR(camera->fieldOfView, 60.f + (52.f - 60.f) * 5.f * DT, 1e-4f);
  Wheel(-10.f);
  h.Step();
  EXPECT_FLOAT_EQ(ctrl->wantedFOV, 85.f);
  const float distance = ctrl->distance;
  // Spreading the fingers by 100 pixels narrows the view by 10 degrees.
  Down(0, {500.f, 300.f});
  Down(1, {700.f, 300.f});
  h.Step();
  EXPECT_FLOAT_EQ(ctrl->LastPinchDistance(), 200.f);
  Move(1, {800.f, 300.f});
  h.Step();
  // The gap between the fingers grows from 200 to 300 pixels, so the angle drops from 85 to 75.
  EXPECT_NEAR(ctrl->wantedFOV, 75.f, 1e-4f);
  EXPECT_FLOAT_EQ(ctrl->distance, distance) << "the camera stays";
}

TEST_F(CameraCtrlTest, PinchInDistanceModeAndTheFingerThatStays) {
  AddOrbit();
  h.Step();
  Down(0, {500.f, 300.f});
  Down(1, {700.f, 300.f});
  h.Step();
  EXPECT_EQ(ctrl->LastPointerPosition(), glm::vec3(0.f)) << "two fingers landing together are no turn";
  Move(0, {450.f, 300.f});
  Move(1, {800.f, 300.f});
  h.Step();
  // The gap grows from 200 to 350 pixels. One hundred pixels count as one unit, so the distance
  // goes from 10 to 8.5.
  EXPECT_NEAR(ctrl->wantDistance, 10.f - 150.f / 100.f, 1e-4f);
  EXPECT_FLOAT_EQ(ctrl->wantedRotationAngleX, 0.f);
  Up(0);
  h.Step();
  // When one finger lifts, the drag start is reset to the finger that stays. Without this the next
  // move would be measured from an old point: from zero, 810 pixels would turn the view by 405
  // degrees.
  EXPECT_EQ(ctrl->LastPointerPosition(), glm::vec3(800.f, 300.f, 0.f));
  h.Step();
  // The remaining finger goes on turning without a jump.
  Move(1, {810.f, 300.f});
  h.Step();
  EXPECT_NEAR(ctrl->wantedRotationAngleX, 5.f, 1e-4f);
}

TEST_F(CameraCtrlTest, PanMovesSidewaysByShiftTimesDistanceAndUpByShiftAlone) {
  AddOrbit();
  ctrl->canDisplace = true;
  h.Step();
  Down(0, {500.f, 300.f});
  Down(1, {700.f, 300.f});
  h.Step();
  Move(0, {600.f, 350.f});
  Move(1, {800.f, 350.f});
  h.Step();
  // Both fingers move by (100, 50) pixels, and the shift is a thousandth of that with the sign
  // reversed, so the view follows the fingers.
  EXPECT_NEAR(ctrl->camShiftX, -0.1f, 1e-5f);
  EXPECT_NEAR(ctrl->camShiftY, -0.05f, 1e-5f);
  EXPECT_NEAR(ctrl->wantDistance, 10.f, 1e-5f) << "the fingers kept their distance";
  glm::vec3 p = cameraObject->transform()->position();
  ASSERT_EQ(TARGET, glm::vec3(0.f, 2.f, 0.f));
  // Sideways the shift of -0.1 is multiplied by the distance 10, giving -1. The height takes -0.05
  // unscaled, giving 1.95.
  EXPECT_NEAR(p.x, -0.1f * 10.f, 1e-4f);
  EXPECT_NEAR(p.y, 2.f - 0.05f, 1e-4f);
  EXPECT_NEAR(p.z, -10.f, 1e-4f);
}

TEST_F(CameraCtrlTest, PanIsOffUnlessEnabled) {
  AddOrbit();
  h.Step();
  Down(0, {500.f, 300.f});
  Down(1, {700.f, 300.f});
  h.Step();
  Move(0, {600.f, 350.f});
  Move(1, {800.f, 350.f});
  h.Step();
  EXPECT_FLOAT_EQ(ctrl->camShiftX, 0.f);
  EXPECT_FLOAT_EQ(ctrl->camShiftY, 0.f);
}

TEST_F(CameraCtrlTest, HeightFloorRaisesThePitchOncePerFrame) {
  targetObject->transform()->SetPosition({0.f, 0.f, 0.f});
  AddOrbit();
  // Current and wanted pitch start equal, so smoothing adds nothing and the whole change comes
  // from the floor.
  ctrl->curRotationAngleY = ctrl->wantedRotationAngleY = -10.f;
  h.Step();
  // Below the floor by 10 degrees under the horizon: the pitch rises by that plus the angle
  // up to the floor height at the same horizontal place.
  const float horizontal = 10.f * std::cos(10.f * 3.14159265f / 180.f);
  const float raise = 10.f + Deg(std::atan2(CameraCtrl::HEIGHT_FLOOR, horizontal));
  EXPECT_NEAR(ctrl->curRotationAngleY, -10.f + raise, 1e-3f);
  // The wanted angle is raised too; otherwise smoothing would pull the camera back below the floor
  // in the next frames.
  EXPECT_NEAR(ctrl->wantedRotationAngleY, -10.f + raise, 1e-3f);
  glm::vec3 p = cameraObject->transform()->position();
  EXPECT_NEAR(p.y, 10.f * std::sin((-10.f + raise) * 3.14159265f / 180.f), 1e-3f);
  EXPECT_GT(p.y, 0.09f);
  // The camera is turned upwards around the target and not simply lifted, so its distance stays
  // 10.
  EXPECT_NEAR(glm::length(p), 10.f, 1e-3f);
  // The camera looks at the target.
  glm::vec3 f = cameraObject->transform()->forward();
  EXPECT_NEAR(glm::dot(f, -glm::normalize(p)), 1.f, 1e-4f);
}

TEST_F(CameraCtrlTest, PitchLimitComesAfterThisFramesSmoothing) {
  AddOrbit();
  h.Step();
  ctrl->wantedRotationAngleY = 100.f;
  h.Step();
  // Smoothing still used the unlimited 100 in this frame, and the limit of 80 was applied
  // afterwards. The next frame continues from that point towards 80, so swapping the two steps
  // would change both values.
  EXPECT_NEAR(ctrl->curRotationAngleY, 100.f * DT, 1e-4f);
  EXPECT_FLOAT_EQ(ctrl->wantedRotationAngleY, 80.f);
  h.Step();
  EXPECT_NEAR(ctrl->curRotationAngleY, 100.f * DT + (80.f - 100.f * DT) * DT, 1e-4f);
  ctrl->wantedRotationAngleY = -50.f;
  h.Step();
  // The range is not symmetric: the lower limit is -20 and the upper one 80.
  EXPECT_FLOAT_EQ(ctrl->wantedRotationAngleY, -20.f);
}

TEST_F(CameraCtrlTest, PressOutsideTheUiReturnsToTheDefaultViewWithoutMovingThisFrame) {
  struct Case { const char* name; bool mouse; int button; };
  for (Case c : {Case{"touch", false, 0}, Case{"left button", true, 0}, Case{"right button", true, 1}}) {
    SCOPED_TRACE(c.name);
    if (ctrl) scene().DestroyImmediate(ctrl);
    AddOrbit();
    ctrl->defaultAngles.wantedX = 30.f;
    ctrl->defaultAngles.wantedY = 15.f;
    ctrl->defaultAngles.distance = 5.f;
    // Yaw starts settled at 90, away from the default of 30, so any movement seen later comes from
    // the press.
    ctrl->wantedRotationAngleX = ctrl->curRotationAngleX = 90.f;
    ctrl->goToDefaultOnMove = true;
    h.Step(2);
    const glm::vec3 before = cameraObject->transform()->position();
    const glm::vec3 mPosBefore = ctrl->LastPointerPosition();
    if (c.mouse) h.Feed(InputEvent::MouseButtonDown(c.button, FREE_POINT));
    else Down(0, FREE_POINT);
    h.Step();
    EXPECT_FLOAT_EQ(ctrl->wantedRotationAngleX, 30.f);
    EXPECT_FLOAT_EQ(ctrl->wantedRotationAngleY, 15.f);
    EXPECT_FLOAT_EQ(ctrl->wantDistance, 5.f);
    EXPECT_FALSE(ctrl->goToDefaultOnMove);
    // The press only sets new wanted values and ends the frame's work there. Smoothing and
    // placement start again in the next frame.
    EXPECT_EQ(cameraObject->transform()->position(), before) << "not moved in that frame";
    EXPECT_EQ(ctrl->LastPointerPosition(), mPosBefore) << "the press is no drag start";
    h.Step();
    EXPECT_LT(ctrl->curRotationAngleX, 90.f) << "glides over the next frames";
    EXPECT_GT(ctrl->curRotationAngleX, 30.f);
    if (c.mouse) h.Feed(InputEvent::MouseButtonUp(c.button, FREE_POINT));
    else Up(0);
    h.Step(2);
  }
}

TEST_F(CameraCtrlTest, PressOnTheUiKeepsTheDefaultViewArmed) {
  AddOrbit();
  ctrl->defaultAngles.wantedX = 30.f;
  ctrl->goToDefaultOnMove = true;
  h.Step();
  Down(0, PANEL_CENTER);
  h.Step();
  // A press on the panel does not use up the request, so the next press outside the UI still
  // returns to the default view.
  EXPECT_TRUE(ctrl->goToDefaultOnMove);
  EXPECT_FLOAT_EQ(ctrl->wantedRotationAngleX, 0.f);
}

TEST_F(CameraCtrlTest, WithoutATargetNothingIsReadOrMoved) {
  AddOrbit();
  ctrl->target = nullptr;
  cameraObject->transform()->SetPosition({1.f, 2.f, 3.f});
  h.Step();
  Down(0, FREE_POINT);
  h.Step();
  Move(0, FREE_POINT + glm::vec2(40.f, 0.f));
  Wheel(3.f);
  h.Step();
  // Input that arrives while there is no target is dropped and not saved for later, so the wanted
  // values keep their starting state.
  EXPECT_FLOAT_EQ(ctrl->wantedRotationAngleX, 0.f);
  EXPECT_FLOAT_EQ(ctrl->wantDistance, 10.f);
  EXPECT_EQ(cameraObject->transform()->position(), glm::vec3(1.f, 2.f, 3.f));
  // A destroyed target counts as absent too.
  ctrl->target = targetObject->transform();
  scene().DestroyImmediate(targetObject);
  h.Step();
  EXPECT_EQ(cameraObject->transform()->position(), glm::vec3(1.f, 2.f, 3.f));
}

TEST_F(CameraCtrlTest, UiOperationsTurnAndZoomAtOnce) {
  AddOrbit();
  h.Step();
  ctrl->RorateYByDegree(30.f);
  // Setting the current and the wanted angle together makes the turn immediate. Changing only the
  // wanted one would start a glide.
  EXPECT_FLOAT_EQ(ctrl->curRotationAngleX, 30.f);
  EXPECT_FLOAT_EQ(ctrl->wantedRotationAngleX, 30.f);
  ctrl->ZoomCamera(200);
  // The amount is added to the distance and then limited: 10 + 200 stops at 160, and 160 - 50
  // gives 110.
  EXPECT_FLOAT_EQ(ctrl->wantDistance, 160.f);
  EXPECT_FLOAT_EQ(ctrl->distance, 160.f);
  ctrl->ZoomCamera(-50);
  EXPECT_FLOAT_EQ(ctrl->wantDistance, 110.f);
  EXPECT_FLOAT_EQ(ctrl->distance, 110.f);
  Angles a;
  a.wantedX = -45.f;
  a.wantedY = 20.f;
  a.distance = 4.f;
  a.goToDefaultOnMove = true;
  a.insideCam = true;  // not used here
  ctrl->SetCameraPositionAndRotation(a);
  // Unlike the two operations above, this one is checked on the wanted values, towards which the
  // camera then moves by smoothing.
  EXPECT_FLOAT_EQ(ctrl->wantedRotationAngleX, -45.f);
  EXPECT_FLOAT_EQ(ctrl->wantedRotationAngleY, 20.f);
  EXPECT_FLOAT_EQ(ctrl->wantDistance, 4.f);
  EXPECT_TRUE(ctrl->goToDefaultOnMove);
  EXPECT_FALSE(ctrl->zoomWithFOV);
}

TEST_F(CameraCtrlTest, PlacesTheCameraOnTheSphereAroundTheTarget) {
  targetObject->transform()->SetPosition({1.f, 1.f, 2.f});
  AddOrbit();
  ctrl->curRotationAngleX = ctrl->wantedRotationAngleX = 90.f;  // yaw 90: camera on -x looking +x
  ctrl->curRotationAngleY = ctrl->wantedRotationAngleY = 30.f;  // looking down
  ctrl->distance = 4.f;
  h.Step();
  glm::vec3 p = cameraObject->transform()->position();
  // Pitch 30 at distance 4 splits into 4 * cos(30) = 3.46 along the ground and 4 * sin(30) = 2 in
  // height. From the target at (1, 1, 2) that puts the camera at about (-2.46, 3, 2).
  EXPECT_NEAR(p.x, 1.f - 4.f * std::cos(30.f * 3.14159265f / 180.f), 1e-4f);
  EXPECT_NEAR(p.y, 1.f + 2.f, 1e-4f);
  EXPECT_NEAR(p.z, 2.f, 1e-4f);
}

}  // namespace
}  // namespace showroom::test
