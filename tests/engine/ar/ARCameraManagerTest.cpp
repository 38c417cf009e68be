/*
 * Checks how an ARCameraManager carries the device's state into the scene: the pose to the camera
 * object's transform, the intrinsics to the camera's field of view and the picture to
 * CameraBackground. The tests change a fake provider through a raw pointer, step a frame and
 * compare. Session and background are static state, so they are reset around each test.
 */
#include "engine/ar/ARCameraManager.h"

#include <gtest/gtest.h>

#include "FakeARProvider.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBackground.h"

namespace showroom {
namespace {

class ARCameraManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CameraBackground::Clear();
    auto fake = std::make_unique<test::FakeARProvider>();
    // The provider is moved into the session below; this pointer stays usable until
    // ARSession::Reset.
    device = fake.get();
    device->pose.position = {0.2f, 1.4f, -0.1f};
    device->pose.rotation = math::Euler(40.f, 10.f, 0.f);
    device->intrinsics.imageSize = {160, 90};
    // The focal length is half the image height over the tangent of half the angle: 45 / tan(25
    // degrees), about 96.5 pixels, gives a vertical field of view of 50 degrees.
    device->intrinsics.focalLength = glm::vec2(45.f / std::tan(glm::radians(25.f)));
    device->image.width = 2;
    device->image.height = 1;
    device->image.rgba = {10, 20, 30, 255, 40, 50, 60, 255};
    device->image.frame = 1;
    cameraObject = h.scene().CreateObject("AR Camera");
    camera = cameraObject->AddComponent<Camera>();
    manager = cameraObject->AddComponent<ARCameraManager>();
    ARSession::SetProvider(std::move(fake));
  }
  void TearDown() override {
    ARSession::Reset();
    CameraBackground::Clear();
  }
  void Track() {
    h.scene().CreateObject("AR Session")->AddComponent<ARSession>();
    auto check = ARSession::CheckAvailability();
    ASSERT_TRUE(h.StepUntil([&] { return check->IsDone() && ARSession::IsTracking(); }, 30));
    // One more frame after tracking begins, so that the manager has surely applied pose and
    // picture.
    h.Step(1);
  }
  TestHarness h;
  test::FakeARProvider* device = nullptr;
  SceneObject* cameraObject = nullptr;
  Camera* camera = nullptr;
  ARCameraManager* manager = nullptr;
};

TEST_F(ARCameraManagerTest, CameraFollowsTheDeviceAndShowsItsPicture) {
  h.Step(2);
  EXPECT_EQ(cameraObject->transform()->position(), glm::vec3(0.f)) << "not tracking yet";
  EXPECT_FALSE(CameraBackground::enabled);
  Track();
  EXPECT_EQ(cameraObject->transform()->position(), device->pose.position);
  EXPECT_NEAR(glm::length(cameraObject->transform()->forward() - device->pose.forward()), 0.f, 1e-5f);
  EXPECT_NEAR(camera->fieldOfView, 50.f, 1e-3f);
  ASSERT_TRUE(CameraBackground::enabled);
  EXPECT_EQ(CameraBackground::width, 2);
  EXPECT_EQ(CameraBackground::rgba, device->image.rgba);

  // The same picture is not handed on again; a new one is.
  uint64_t version = CameraBackground::version;
  // The picture's frame number is still 1, so the version must not move. Below, the pixels change
  // together with the number.
  h.Step(2);
  EXPECT_EQ(CameraBackground::version, version);
  device->image.rgba[0] = 99;
  device->image.frame = 2;
  device->pose.position.x = 0.5f;
  h.Step(1);
  EXPECT_EQ(CameraBackground::rgba[0], 99);
  EXPECT_EQ(cameraObject->transform()->position().x, 0.5f);

  // No step follows: disabling the manager takes the picture away at once.
  manager->SetEnabled(false);
  EXPECT_FALSE(CameraBackground::enabled);
}

// A virtual view switches the AR camera off: its picture goes, tracking goes on, and the picture
// comes back with the camera.
TEST_F(ARCameraManagerTest, PictureOnlyWhileItsCameraIsEnabled) {
  Track();
  ASSERT_TRUE(CameraBackground::enabled);
  camera->SetEnabled(false);
  device->pose.position.x = 0.7f;
  h.Step(1);
  EXPECT_FALSE(CameraBackground::enabled);
  EXPECT_EQ(cameraObject->transform()->position().x, 0.7f);
  h.Step(2);
  EXPECT_FALSE(CameraBackground::enabled);
  // The device's frame number has not changed since the picture was dropped, so the check for a
  // repeated picture must not hold it back here.
  camera->SetEnabled(true);
  h.Step(1);
  ASSERT_TRUE(CameraBackground::enabled);
  EXPECT_EQ(CameraBackground::rgba, device->image.rgba) << "the same picture again, though unchanged";
}

TEST_F(ARCameraManagerTest, PictureCanBeLeftOut) {
  // Set before tracking starts, so no picture is ever shown, while the pose is still applied.
  manager->showCameraImage = false;
  Track();
  EXPECT_EQ(cameraObject->transform()->position(), device->pose.position);
  EXPECT_FALSE(CameraBackground::enabled);
}

}  // namespace
}  // namespace showroom
