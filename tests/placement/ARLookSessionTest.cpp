#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "app/AppController.h"
#include "app/ObjectPooler.h"
#include "app/RegisterSystemTypes.h"
#include "engine/ar/ARPlaneManager.h"
#include "engine/ar/ARSession.h"
#include "engine/core/Format.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Transform.h"
#include "engine/io/AssetStore.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/SceneFile.h"
#include "engine/platform/TestHarness.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderLoaders.h"
#include "engine/render/Screen.h"
#include "engine/ar/SimulatedARProvider.h"

#include "ARMainSceneSession.h"

namespace showroom {
namespace {

// The shipped main scene on the simulated AR device, driven by data/input/ar-look.input at the
// frame time of the headless runs: the car is placed on the floor ahead, then the device is
// raised until the whole car is in the picture.
class ARLookSessionTest : public ARMainSceneSession {
 protected:
  void SetUp() override { Start("ar-look.input"); }

  // How many of the car's extremes are ahead of the camera and inside the picture: the middles
  // of the six faces of its box (its nose, tail, both sides, roof and underside; the box's own
  // corners lie outside the rounded body). `highest` is the topmost on screen (pixels, y up).
  int ExtremesInPicture(float* highest) {
    SceneObject* car = AppController::instance->currentCarGameobject.Get();
    Camera* cam = Camera::MainOf(h.scene());
    if (!car || !cam) return -1;
    Bounds box;
    for (auto* r : car->GetComponentsInChildren<MeshRenderer>()) box.Encapsulate(r->bounds());
    const glm::vec3 c = box.center(), e = box.extents();
    int inside = 0;
    *highest = -1e9f;
    for (int axis = 0; axis < 3; ++axis)
      for (float side : {-1.f, 1.f}) {
        glm::vec3 point = c;
        point[axis] += side * e[axis];
        glm::vec3 p = cam->WorldToScreenPoint(point);
        *highest = std::max(*highest, p.y);
        if (p.z > 0.f && p.x >= 0.f && p.x <= 1280.f && p.y >= 0.f && p.y <= 720.f) ++inside;
      }
    return inside;
  }

};

TEST_F(ARLookSessionTest, TheCarStandsOnTheFloorAheadAndRaisingTheDeviceShowsAllOfIt) {
  RunThrough(117);  // the car has followed the ring, the device not yet raised
  AppController* app = AppController::instance.Get();
  ASSERT_NE(app, nullptr);
  ASSERT_FALSE(app->SimpleMode());
  SceneObject* car = app->currentCarGameobject.Get();
  ASSERT_TRUE(car && car->activeInHierarchy()) << "placed after the tap";
  const glm::vec3 placed = car->transform()->position();
  EXPECT_NEAR(placed.y, 0.f, 0.02f) << "on the floor";
  const glm::vec3 device = ARSession::Provider().CameraPose().position;
  const float away = glm::length(glm::vec2(placed.x - device.x, placed.z - device.z));
  EXPECT_GT(away, 2.5f) << "where a person would put it, not at their feet";
  EXPECT_LT(away, 4.f);
  // Still looking down at the floor: the roof is above the picture.
  float highest = 0.f;
  EXPECT_LT(ExtremesInPicture(&highest), 6);
  EXPECT_GT(highest, 720.f);

  RunThrough(155);  // the gallery's frame
  auto* sim = dynamic_cast<SimulatedARProvider*>(&ARSession::Provider());
  ASSERT_NE(sim, nullptr);
  EXPECT_NEAR(sim->devicePitch(), SimulatedARProvider::DEVICE_PITCH_DEG - 20.f * SimulatedARProvider::TILT_SPEED * DT, 0.5f);
  EXPECT_EQ(car->transform()->position(), placed) << "raising the device leaves the car where it stands";
  EXPECT_EQ(ExtremesInPicture(&highest), 6) << "the whole car is in the picture";
}

}  // namespace
}  // namespace showroom
