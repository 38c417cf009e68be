/*
 * Plays one scripted touch session through the main scene and checks it at fixed frame numbers.
 * The frames follow the input script: the hint shows first, then a plane is found and the car
 * loads, the tap lands on frame 85, and a hold, a drag and a two-finger turn come after. The
 * stages share one running scene, so each starts from the pose the last one left, and the ring's
 * position serves as the reference for the later checks on the car.
 */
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
#include "engine/render/RenderLoaders.h"
#include "engine/render/Screen.h"
#include "placement/ARCoreObjectPlacementController.h"
#include "placement/FloorSearchHint.h"
#include "placement/PlacementPulse.h"

#include "ARMainSceneSession.h"

namespace showroom {
namespace {

// The shipped main scene on the simulated AR device, driven by data/input/ar-place.input at the
// frame time of the headless runs: the floor is found, a tap places the car after the ring, a
// held press drags it, two fingers turn it.
class ARPlaceSessionTest : public ARMainSceneSession {
 protected:
  // The frame numbers in the test belong to this recording; retiming its touches means moving the
  // checks with them.
  void SetUp() override { Start("ar-place.input"); }
};

TEST_F(ARPlaceSessionTest, TheFloorIsFoundTheTapPlacesTheCarAndItIsDraggedAndTurned) {
  RunThrough(3);
  AppController* app = AppController::instance.Get();
  ASSERT_NE(app, nullptr);
  auto* hintComponent = h.scene().FindObjectOfType<FloorSearchHint>(true);
  ASSERT_TRUE(hintComponent);
  SceneObject* hint = hintComponent->gameObject();
  EXPECT_TRUE(hint->activeInHierarchy()) << "the hint is up while nothing is found";

  RunThrough(84);
  ASSERT_FALSE(app->SimpleMode());
  auto* placer = dynamic_cast<ARCoreObjectPlacementController*>(app->arObjectPlace.Get());
  ASSERT_NE(placer, nullptr);
  auto* planes = placer->gameObject()->GetComponent<ARPlaneManager>();
  ASSERT_TRUE(planes && planes->trackableCount() >= 1);
  EXPECT_FALSE(hint->activeInHierarchy()) << "gone with the first plane";
  SceneObject* car = app->currentCarGameobject.Get();
  ASSERT_TRUE(car && app->CarLoaded());
  // Loaded and placed are separate states: the car exists by now but stays hidden until a tap
  // gives it a place.
  EXPECT_FALSE(car->activeSelf());
  ASSERT_TRUE(placer->placementPanel->activeInHierarchy());

  RunThrough(85);  // the tap
  EXPECT_FALSE(placer->placementPanel->activeInHierarchy());
  EXPECT_TRUE(placer->postPlacementPanel->activeInHierarchy());
  ObjectPooler* pool = ObjectPooler::instance.Get();
  ASSERT_TRUE(pool && pool->pooledObjectsList.size() == 1 && pool->pooledObjectsList[0].size() == 1);
  SceneObject* ring = pool->pooledObjectsList[0][0].Get();
  ASSERT_TRUE(ring->activeSelf() && ring->GetComponent<PlacementPulse>());
  // Copied by value, because the ring is switched off later while this point is still needed to
  // judge the car's placement and the drag.
  const glm::vec3 point = ring->transform()->position();
  EXPECT_NEAR(point.y, 0.f, 1e-3f) << "on the floor";
  // Packs the device's world x and z into a vec2, so device.y below is the z coordinate and not a
  // height.
  const glm::vec2 device = glm::vec2(ARSession::Provider().CameraPose().position.x, ARSession::Provider().CameraPose().position.z);
  EXPECT_GT(point.z - device.y, 2.f) << "a few metres ahead of the device";
  EXPECT_FALSE(car->activeSelf());

  RunThrough(114);  // 29 frames later: still inside the second
  EXPECT_FALSE(car->activeSelf());
  // 31 frames after the tap, 31 x 0.0333 s = 1.03 s, just past the second; at frame 114 it was 29
  // x 0.0333 = 0.97 s.
  RunThrough(116);
  ASSERT_TRUE(car->activeSelf());
  EXPECT_NEAR(glm::length(car->transform()->position() - point), 0.f, 1e-4f);
  EXPECT_NEAR(car->transform()->eulerAngles().y, 270.f, 1e-3f);
  EXPECT_FALSE(ring->activeSelf()) << "the ring has switched itself off";

  // Down on 140: pressed once the hold passes half a second, 16 x 0.0333 s = 0.533 (frame 155).
  RunThrough(154);
  // Fifteen frames of holding make 15 x 0.0333 = 0.4995 s, still just short of the half second.
  EXPECT_FALSE(app->ObjectPressed());
  EXPECT_EQ(h.input().vibrationCount(), 0);
  RunThrough(155);
  EXPECT_TRUE(app->ObjectPressed());
  RunThrough(190);
  EXPECT_EQ(h.input().vibrationCount(), 1) << "one drag";
  const glm::vec3 dragged = car->transform()->position();
  EXPECT_LT(dragged.x, point.x - 0.3f) << "the finger went left";
  EXPECT_NEAR(dragged.y, 0.f, 1e-3f) << "along the floor";
  EXPECT_NEAR(car->transform()->eulerAngles().y, 270.f, 1e-3f) << "a drag does not turn";

  // Emptied after the drag, so the lines read at the end can only come from the turning stage.
  h.log().Clear();
  RunThrough(240);
  // DeltaAngle takes the shortest signed way round, so a heading that passes 360 and starts again
  // near 0 still reads as +90 from 270.
  EXPECT_NEAR(math::DeltaAngle(270.f, car->transform()->eulerAngles().y), 90.f, 0.5f)
      << "30 degrees of twist, three times over, clockwise";
  EXPECT_NEAR(glm::length(car->transform()->position() - dragged), 0.f, 1e-3f) << "a turn does not move";
  const std::vector<std::string> lines = h.log().Lines(LogLevel::Info);
  ASSERT_FALSE(lines.empty());
  // The last line logged has to match the final heading, so the angles are written after the turn
  // is applied.
  EXPECT_EQ(lines.back(), FormatVector(car->transform()->eulerAngles()));
}

}  // namespace
}  // namespace showroom
