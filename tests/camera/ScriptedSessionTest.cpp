#include <gtest/gtest.h>

#include "app/AppController.h"
#include "camera/CameraCtrl.h"
#include "camera/CameraViewSwitcher.h"
#include "engine/core/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "tests/app/MainSceneSession.h"

namespace showroom {
namespace {

// The shipped main scene driven by the shipped input scripts of data/input at the frame time
// the headless runs use, checked frame by frame against the orbit camera's formulas.
class ScriptedSessionTest : public MainSceneSession {
 protected:
  // Loads the scene and the script, then runs frames 0..14: the car is placed and targeted.
  void Start(const char* script) {
    LoadMainScene();
    Play(script);
    h.Step(15);
    Camera* cam = Camera::MainOf(h.scene());
    ASSERT_NE(cam, nullptr);
    ctrl = cam->gameObject()->GetComponent<CameraCtrl>();
    ASSERT_NE(ctrl, nullptr);
    ASSERT_TRUE(ctrl->target) << "the car is the target before the gestures begin";
    camera = cam;
  }
  // Steps one frame and advances the expected smoothing by one frame.
  void StepYaw(float& cur, float wanted) {
    h.Step();
    cur = cur + (wanted - cur) * 2.f * DT;
  }

  CameraCtrl* ctrl = nullptr;
  Camera* camera = nullptr;
};

TEST_F(ScriptedSessionTest, OneFingerDragTurnsTheCarByHalfADegreeAPixel) {
  Start("orbit-drag.input");
  float wanted = 150.f, cur = 150.f;
  EXPECT_FLOAT_EQ(ctrl->wantedRotationAngleX, wanted);
  StepYaw(cur, wanted);  // frame 15: the finger lands
  EXPECT_EQ(ctrl->LastPointerPosition(), glm::vec3(300.f, 200.f, 0.f));
  for (int f = 16; f <= 25; ++f) {  // 18 pixels a frame to the right
    wanted += 18.f * 0.5f;
    StepYaw(cur, wanted);
    EXPECT_NEAR(ctrl->wantedRotationAngleX, wanted, 1e-3f) << f;
    EXPECT_NEAR(ctrl->curRotationAngleX, cur, 1e-3f) << f;
  }
  EXPECT_NEAR(wanted, 240.f, 1e-3f);
  for (int f = 26; f <= 120; ++f) StepYaw(cur, wanted);
  EXPECT_NEAR(ctrl->curRotationAngleX, cur, 1e-2f);
  EXPECT_NEAR(ctrl->curRotationAngleX, 240.f, 0.5f);
  // The camera stands behind and right of the car, looking at it.
  glm::vec3 fromTarget = camera->transform()->position() - ctrl->target->position();
  float yaw = glm::degrees(std::atan2(-fromTarget.x, -fromTarget.z));
  EXPECT_NEAR(math::Repeat(yaw, 360.f), math::Repeat(ctrl->curRotationAngleX, 360.f), 0.5f);
}

TEST_F(ScriptedSessionTest, PinchAndWheelZoomAndTheFieldOfViewFollows) {
  Start("zoom.input");
  float want = 5.5f, d = 5.5f;
  auto step = [&] {
    h.Step();
    d = d + (want - d) * 5.f * DT;
  };
  step();  // frame 15: both fingers land, 100 pixels apart
  EXPECT_FLOAT_EQ(ctrl->LastPinchDistance(), 100.f);
  for (int f = 16; f <= 25; ++f) {  // 20 pixels wider each frame
    want -= 20.f / 100.f;
    step();
    EXPECT_NEAR(ctrl->wantDistance, want, 1e-4f) << f;
    EXPECT_NEAR(ctrl->distance, d, 1e-3f) << f;
  }
  EXPECT_NEAR(want, ctrl->minDist, 1e-4f);
  for (int f = 26; f <= 79; ++f) step();
  EXPECT_NEAR(ctrl->distance, d, 1e-3f);
  EXPECT_NEAR(camera->fieldOfView, (d - 2.7f) * 6.097561f + 35.f, 1e-3f);
  want += 4.f;  // frame 80: one notch back
  step();
  EXPECT_NEAR(ctrl->wantDistance, 7.5f, 1e-4f);
  EXPECT_NEAR(ctrl->distance, d, 1e-3f);
  for (int f = 81; f <= 150; ++f) step();
  EXPECT_NEAR(ctrl->distance, 7.5f, 0.01f);
  EXPECT_NEAR(camera->fieldOfView, (7.5f - 2.7f) * 6.097561f + 35.f, 0.1f);
  EXPECT_NEAR(glm::distance(camera->transform()->position(), ctrl->target->position()),
              glm::length(glm::vec2(ctrl->distance, ctrl->camShiftY)), 1e-3f);
}

TEST_F(ScriptedSessionTest, TwoFingerPanShiftsTheCameraSidewaysByDistanceAndUpByItself) {
  Start("pan.input");
  h.Step(46);  // through frame 60
  EXPECT_NEAR(ctrl->camShiftX, 0.2f, 1e-4f);
  EXPECT_NEAR(ctrl->camShiftY, 0.7f, 1e-4f);
  EXPECT_NEAR(ctrl->wantDistance, 5.5f, 1e-4f) << "the fingers kept their distance";
  const glm::quat r = math::Euler(ctrl->curRotationAngleY, ctrl->curRotationAngleX, 0.f);
  const glm::vec3 right = r * glm::vec3(1.f, 0.f, 0.f), up = r * glm::vec3(0.f, 1.f, 0.f);
  const glm::vec3 expected = ctrl->target->position() + r * glm::vec3(0.f, 0.f, -ctrl->distance) +
                             right * (0.2f * ctrl->distance) + up * 0.7f;
  EXPECT_NEAR(glm::distance(camera->transform()->position(), expected), 0.f, 1e-3f);
}

TEST_F(ScriptedSessionTest, InsideViewFromTheDriversSeatWithReversedDrags) {
  Start("inside.input");  // P went down on frame 10
  auto* views = h.scene().FindObjectOfType<CameraViewSwitcher>();
  ASSERT_NE(views, nullptr);
  EXPECT_EQ(views->CurrentPosition(), 10);  // the last of the eleven
  ASSERT_TRUE(ctrl->target);
  EXPECT_EQ(ctrl->target->gameObject()->name, "DriverSeatView");
  EXPECT_TRUE(ctrl->zoomWithFOV);
  EXPECT_FLOAT_EQ(ctrl->distance, 0.1f);
  EXPECT_LT(ctrl->xSpeed, 0.f);
  EXPECT_LT(ctrl->ySpeed, 0.f);
  h.Step(75);  // through frame 89
  EXPECT_NEAR(camera->fieldOfView, ctrl->wantedFOV, 0.01f) << "glided to the wanted field of view";
  EXPECT_FLOAT_EQ(ctrl->wantedFOV, 60.f);
  const float yaw = ctrl->wantedRotationAngleX;
  EXPECT_FLOAT_EQ(yaw, -90.f);
  h.Step(8);  // the 60-pixel drag to the right, frames 90..97
  EXPECT_NEAR(ctrl->wantedRotationAngleX, yaw - 30.f, 1e-3f);
  // The eye stays at the seat: 0.1 from the orbit point lifted by the rig's pan offset.
  const glm::vec3 eye = ctrl->target->position() + camera->transform()->up() * ctrl->camShiftY;
  EXPECT_NEAR(glm::distance(camera->transform()->position(), eye), 0.1f, 1e-3f);
  EXPECT_NEAR(camera->transform()->position().y, 1.1f, 0.05f);
}

// dashboard.input: two steps back from the default view, the close-up of the dashboard from
// between the seats, with the radio's screen and the start button in the picture.
TEST_F(ScriptedSessionTest, TheDashboardCloseUpLooksAtTheConsoleFromBetweenTheSeats) {
  Start("dashboard.input");
  auto* views = h.scene().FindObjectOfType<CameraViewSwitcher>();
  ASSERT_NE(views, nullptr);
  EXPECT_EQ(views->CurrentPosition(), 9);
  ASSERT_TRUE(ctrl->target);
  EXPECT_EQ(ctrl->target->gameObject()->name, "CabinView");
  EXPECT_TRUE(ctrl->zoomWithFOV);
  h.Step(65);  // through frame 79: settled
  SceneObject* car = AppController::instance->currentCarGameobject.Get();
  ASSERT_NE(car, nullptr);
  for (const char* part : {"Dashboard/Radio/RadioScreen", "Dashboard/EngineButton"}) {
    SCOPED_TRACE(part);
    Transform* t = car->transform()->Find(part);
    ASSERT_NE(t, nullptr);
    const glm::vec3 p = camera->WorldToScreenPoint(t->position());
    EXPECT_GT(p.z, 0.f) << "ahead of the eye";
    EXPECT_GT(p.x, 0.f);
    EXPECT_LT(p.x, 1280.f);
    EXPECT_GT(p.y, 0.f);
    EXPECT_LT(p.y, 720.f);
  }
  // The eye between the seats, inside the cabin.
  const glm::vec3 eye = camera->transform()->position();
  EXPECT_NEAR(eye.z, 0.f, 0.15f);
  EXPECT_GT(eye.y, 0.9f);
  EXPECT_LT(eye.y, 1.25f);
}

// The field of view follows the distance, so the default view keeps the whole car on screen in
// a portrait window as in a landscape one.
TEST_F(ScriptedSessionTest, DefaultViewShowsTheWholeCarInPortraitAndLandscape) {
  struct Case { int width, height; };
  for (Case c : {Case{1280, 720}, Case{720, 1280}, Case{1080, 1920}}) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    h.scene().Unload();
    Screen::SetSize(c.width, c.height);
    ASSERT_NO_FATAL_FAILURE(Start("orbit-drag.input"));  // stopped before the drag begins
    SceneObject* car = AppController::instance->currentCarGameobject.Get();
    ASSERT_NE(car, nullptr);
    Bounds box;
    for (auto* r : car->GetComponentsInChildren<MeshRenderer>()) box.Encapsulate(r->bounds());
    ASSERT_FALSE(box.empty);
    EXPECT_GT(box.size().x, 4.f) << "the whole car, about 4.4 long";
    for (int i = 0; i < 8; ++i) {
      glm::vec3 corner{i & 1 ? box.max.x : box.min.x, i & 2 ? box.max.y : box.min.y, i & 4 ? box.max.z : box.min.z};
      glm::vec3 p = camera->WorldToScreenPoint(corner);
      EXPECT_GT(p.z, 0.f);
      EXPECT_GE(p.x, 0.f) << i;
      EXPECT_LE(p.x, float(c.width)) << i;
      EXPECT_GE(p.y, 0.f) << i;
      EXPECT_LE(p.y, float(c.height)) << i;
    }
  }
}

}  // namespace
}  // namespace showroom
