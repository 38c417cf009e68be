/*
 * Switches an orbit camera between nine preset views and checks what each switch writes to it:
 * target, wanted angles and distance, limits, drag speeds and zoom mode. A switch picks a position
 * in camerasOrder, and the entry there picks the view in angles. On the way the switcher runs the
 * view's actions, and it captures the camera's own target and settings so that outside views can
 * restore them. Most tests step one frame first, because the default view reaches the camera only
 * then.
 */
#include <gtest/gtest.h>

#include "CameraFixture.h"
#include "camera/CameraViewSwitcher.h"
#include "engine/core/TypeRegistry.h"

namespace showroom::test {
namespace {

// Counts how often a view's actions ran, and can switch the view from inside them.
class ViewProbe : public Component {
 public:
  int entered = 0;
  // Null means just count. Position 4 holds view 4, which has no listener in these tests, so the
  // nested switch does not call back here again.
  CameraViewSwitcher* switchTo = nullptr;
  void Entered() {
    ++entered;
    if (switchTo) switchTo->GoToSpecificCamera(4);
  }
};

class CameraViewSwitcherTest : public CameraFixture {
 protected:
  void SetUp() override {
    CameraFixture::SetUp();
    // The registry outlives a single test while SetUp runs before each one, so the type is
    // registered only the first time. The listener further down finds the method by the name given
    // here.
    if (!TypeRegistry::Get().Find<ViewProbe>())
      TypeRegistry::Get().Register<ViewProbe>("CameraViewSwitcherTest.ViewProbe").Base<Component>().Method("Entered", &ViewProbe::Entered);
    AddOrbit();
    ctrl->minDist = 2.f;
    ctrl->maxDist = 20.f;
    seat = scene().CreateObject("Seat");
    seat->transform()->SetPosition({0.3f, 1.1f, -0.4f});
    other = scene().CreateObject("Other");
    other->transform()->SetPosition({5.f, 0.f, 0.f});
    probe = scene().CreateObject("Probe")->AddComponent<ViewProbe>();
    switcher = scene().CreateObject("Views")->AddComponent<CameraViewSwitcher>();
    // Nine views: view v has yaw 10 * v; 6 is inside, 7 has its own target, 8 is the default.
    switcher->angles.resize(9);
    for (int v = 0; v < 9; ++v) {
      switcher->angles[v].wantedX = 10.f * float(v);
      switcher->angles[v].wantedY = float(v);
      switcher->angles[v].distance = 5.f + float(v);
    }
    switcher->angles[6].insideCam = true;
    switcher->angles[6].customTarget = seat->transform();
    switcher->angles[7].customTarget = other->transform();
    switcher->angles[8].goToDefaultOnMove = false;
    // Visiting order: the default first, then the others backwards.
    switcher->camerasOrder = {8, 7, 6, 5, 4, 3, 2, 1, 0};
  }
  float Yaw() const { return ctrl->wantedRotationAngleX; }

  SceneObject* seat = nullptr;
  SceneObject* other = nullptr;
  ViewProbe* probe = nullptr;
  CameraViewSwitcher* switcher = nullptr;
};

TEST_F(CameraViewSwitcherTest, FindsTheOrbitCameraAndHandsItTheDefaultViewBeforeTheFirstFrame) {
  EXPECT_EQ(switcher->Controlled(), ctrl);
  EXPECT_FLOAT_EQ(ctrl->defaultAngles.wantedX, 0.f);
  h.Step();
  EXPECT_FLOAT_EQ(ctrl->defaultAngles.wantedX, 80.f);
  EXPECT_FLOAT_EQ(ctrl->defaultAngles.distance, 13.f);
  // The current view is not applied.
  EXPECT_EQ(switcher->CurrentPosition(), 0);
  EXPECT_FLOAT_EQ(Yaw(), 0.f);
  EXPECT_EQ(ctrl->target.Get(), targetObject->transform());
}

TEST_F(CameraViewSwitcherTest, StepsThroughTheOrderAndWrapsAtBothEnds) {
  h.Step();
  switcher->SetNextCamera(1);
  EXPECT_EQ(switcher->CurrentPosition(), 1);
  EXPECT_FLOAT_EQ(Yaw(), 70.f);
  switcher->SetNextCamera(-1);
  switcher->SetNextCamera(-1);
  EXPECT_EQ(switcher->CurrentPosition(), 8) << "below 0 goes to the last entry";
  EXPECT_FLOAT_EQ(Yaw(), 0.f);
  switcher->SetNextCamera(1);
  EXPECT_EQ(switcher->CurrentPosition(), 0) << "past the last goes to 0";
  EXPECT_FLOAT_EQ(Yaw(), 80.f);
  struct Case { int cam, position; };
  // Out-of-range positions jump to an end and do not wrap by remainder: 12 goes to 0, not 12 - 9 =
  // 3, and -5 goes to 8, not 4.
  for (Case c : {Case{12, 0}, Case{9, 0}, Case{-1, 8}, Case{-5, 8}, Case{3, 3}}) {
    switcher->GoToSpecificCamera(c.cam);
    EXPECT_EQ(switcher->CurrentPosition(), c.position) << c.cam;
  }
  EXPECT_FLOAT_EQ(Yaw(), 50.f);
  EXPECT_FLOAT_EQ(ctrl->wantedRotationAngleY, 5.f);
  EXPECT_FLOAT_EQ(ctrl->wantDistance, 10.f);
}

TEST_F(CameraViewSwitcherTest, KeysStepNextAndPreviousAndArmTheDefault) {
  h.Step();
  Key("N");
  EXPECT_EQ(switcher->CurrentPosition(), 1);
  // Key feeds the release without stepping, so this frame takes it in before the same key goes
  // down again.
  h.Step();
  Key("N");
  EXPECT_EQ(switcher->CurrentPosition(), 2);
  h.Step();
  Key("P");
  EXPECT_EQ(switcher->CurrentPosition(), 1);
  h.Step();
  EXPECT_FALSE(ctrl->goToDefaultOnMove);
  Key("D");
  EXPECT_TRUE(ctrl->goToDefaultOnMove);
}

TEST_F(CameraViewSwitcherTest, InsideViewReversesDragsAndZoomsByFieldOfViewUntilAnOutsideView) {
  h.Step();
  // A value other than the fixture's 60 shows that the inside view leaves the field of view alone,
  // while the later outside view sets it to 60.
  camera->fieldOfView = 50.f;
  switcher->GoToSpecificCamera(2);  // view 6
  EXPECT_EQ(ctrl->target.Get(), seat->transform());
  // Equal limits pin the distance at 0.1, which leaves the field of view as the way to zoom.
  EXPECT_FLOAT_EQ(ctrl->minDist, 0.1f);
  EXPECT_FLOAT_EQ(ctrl->maxDist, 0.1f);
  EXPECT_FLOAT_EQ(ctrl->distance, 0.1f);
  EXPECT_FLOAT_EQ(ctrl->xSpeed, -250.f);
  EXPECT_FLOAT_EQ(ctrl->ySpeed, -120.f);
  EXPECT_TRUE(ctrl->zoomWithFOV);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 50.f) << "inside views keep the field of view and glide";
  EXPECT_FLOAT_EQ(Yaw(), 60.f);
  // A drag there turns the other way.
  h.Step();
  const float yaw = Yaw();
  Down(0, FREE_POINT);
  h.Step();
  Move(0, FREE_POINT + glm::vec2(20.f, 0.f));
  h.Step();
  // 20 px at half a degree per pixel is 10 degrees, subtracted here because xSpeed is negative.
  EXPECT_NEAR(Yaw(), yaw - 10.f, 1e-4f);
  EXPECT_NEAR(glm::distance(cameraObject->transform()->position(), seat->transform()->position()), 0.1f, 1e-4f);
  Up(0);
  h.Step(2);
  // Back outside: the captured limits, drag directions and distance zoom.
  switcher->GoToSpecificCamera(3);  // view 5
  EXPECT_EQ(ctrl->target.Get(), targetObject->transform());
  EXPECT_FLOAT_EQ(ctrl->minDist, 2.f);
  EXPECT_FLOAT_EQ(ctrl->maxDist, 20.f);
  // The inside distance of 0.1 lies below the restored range, so the camera starts at minDist and
  // glides from 2 toward view 5's distance of 10.
  EXPECT_FLOAT_EQ(ctrl->distance, 2.f) << "entered from the nearest distance";
  EXPECT_FLOAT_EQ(ctrl->wantDistance, 10.f);
  EXPECT_FLOAT_EQ(ctrl->xSpeed, 250.f);
  EXPECT_FLOAT_EQ(ctrl->ySpeed, 120.f);
  EXPECT_FALSE(ctrl->zoomWithFOV);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 60.f);
  h.Step();
  EXPECT_GT(ctrl->distance, 2.f) << "glides out to the view's distance";
  EXPECT_LT(ctrl->distance, 10.f);
}

TEST_F(CameraViewSwitcherTest, InsideViewWithoutItsOwnTargetOrbitsTheDefaultTarget) {
  switcher->angles[6].customTarget = nullptr;
  h.Step();
  switcher->GoToSpecificCamera(2);
  EXPECT_EQ(ctrl->target.Get(), targetObject->transform());
  EXPECT_TRUE(ctrl->zoomWithFOV);
}

TEST_F(CameraViewSwitcherTest, AViewWithItsOwnTargetOrbitsIt) {
  h.Step();
  switcher->GoToSpecificCamera(1);  // view 7
  EXPECT_EQ(ctrl->target.Get(), other->transform());
  switcher->GoToSpecificCamera(0);
  EXPECT_EQ(ctrl->target.Get(), targetObject->transform()) << "the captured default";
}

TEST_F(CameraViewSwitcherTest, DefaultOnMoveTurnsToTheDefaultAnglesOnlyOnTheNextPress) {
  switcher->angles[7].goToDefaultOnMove = true;
  h.Step();
  switcher->GoToSpecificCamera(1);
  ASSERT_TRUE(ctrl->goToDefaultOnMove);
  h.Step(3);
  Down(0, FREE_POINT);
  h.Step();
  // 80 and 13 belong to the default view 8; the current view 7 would give 70 and 12. The press
  // also clears the flag, so it has to be armed again for another turn to the default.
  EXPECT_FLOAT_EQ(Yaw(), 80.f);
  EXPECT_FLOAT_EQ(ctrl->wantDistance, 13.f);
  EXPECT_EQ(ctrl->target.Get(), other->transform()) << "the target stays that of the current view";
  EXPECT_FALSE(ctrl->goToDefaultOnMove);
  Up(0);
  h.Step(2);
  // The D key arms it inside a view too; limits and zoom mode stay those of the inside view.
  switcher->GoToSpecificCamera(2);
  h.Step();
  Key("D");
  Down(0, FREE_POINT);
  h.Step();
  EXPECT_FLOAT_EQ(Yaw(), 80.f);
  EXPECT_TRUE(ctrl->zoomWithFOV);
  EXPECT_FLOAT_EQ(ctrl->maxDist, 0.1f);
  EXPECT_FLOAT_EQ(ctrl->xSpeed, -250.f);
}

TEST_F(CameraViewSwitcherTest, ActionsRunOnEntryAndTheLaterStepsReadTheViewAfresh) {
  switcher->angles[5].customActions.AddPersistentListener(probe, "Entered");
  h.Step();
  switcher->GoToSpecificCamera(3);  // view 5
  EXPECT_EQ(probe->entered, 1);
  EXPECT_FLOAT_EQ(Yaw(), 50.f);
  switcher->GoToSpecificCamera(3);
  EXPECT_EQ(probe->entered, 2) << "each time it is entered";
  // Actions that switch again leave the rest acting on the new position (view 4).
  probe->switchTo = switcher;
  // The action switches to position 4 while the outer call is still under way. The outer call must
  // then read the current position again; with view 5 kept from its start it would overwrite yaw
  // 40 and distance 9 with 50 and 10.
  switcher->GoToSpecificCamera(3);
  EXPECT_EQ(switcher->CurrentPosition(), 4);
  EXPECT_FLOAT_EQ(Yaw(), 40.f);
  EXPECT_FLOAT_EQ(ctrl->wantDistance, 9.f);
}

TEST_F(CameraViewSwitcherTest, TheFirstSwitchAfterTheTargetIsReplacedCapturesAnew) {
  h.Step();
  switcher->GoToSpecificCamera(3);
  // The car is replaced: a new target and other settings on the orbit camera.
  scene().DestroyImmediate(targetObject);
  SceneObject* newCar = scene().CreateObject("NewCar");
  ctrl->target = newCar->transform();
  ctrl->minDist = 3.f;
  ctrl->maxDist = 30.f;
  ctrl->xSpeed = 100.f;
  // The captured target is gone, so this switch takes the new target, limits and speed from the
  // camera before applying view 4. Without a new capture the old limits of 2 and 20 would come
  // back.
  switcher->GoToSpecificCamera(4);
  EXPECT_EQ(ctrl->target.Get(), newCar->transform());
  EXPECT_FLOAT_EQ(ctrl->minDist, 3.f);
  EXPECT_FLOAT_EQ(ctrl->maxDist, 30.f);
  EXPECT_FLOAT_EQ(ctrl->distance, 3.f);
  EXPECT_FLOAT_EQ(ctrl->xSpeed, 100.f);
  // While the target lives, later changes on the camera are not captured.
  ctrl->minDist = 7.f;
  switcher->GoToSpecificCamera(3);
  // The switch writes the captured 3 back over the 7 set by hand, because the captured target
  // still exists.
  EXPECT_FLOAT_EQ(ctrl->minDist, 3.f);
}

TEST_F(CameraViewSwitcherTest, OrderEntriesOutOfRangeAreSkipped) {
  switcher->camerasOrder = {8, 42, -1};
  h.Step();
  switcher->GoToSpecificCamera(1);
  // The position moves on although its entry, 42, names no view; only applying the view is
  // skipped.
  EXPECT_EQ(switcher->CurrentPosition(), 1);
  EXPECT_FLOAT_EQ(Yaw(), 0.f);
  // Position 5 is beyond the three entries yet does not go back to 0, since that would show view 8
  // and turn the yaw to 80. An unchanged yaw means the missing entry is skipped like a bad one.
  switcher->GoToSpecificCamera(5);  // past the short order
  EXPECT_FLOAT_EQ(Yaw(), 0.f);
  EXPECT_EQ(ctrl->target.Get(), targetObject->transform());
}

}  // namespace
}  // namespace showroom::test
