#include <gtest/gtest.h>

#include "ARPlacementFixture.h"
#include "TestFloorProvider.h"
#include "engine/ar/ARRaycastManager.h"
#include "engine/ar/ARSession.h"
#include "placement/ARCoreObjectPlacementController.h"

namespace showroom {
namespace {

using test::TestFloorProvider;

// The app fixture with the AR controller and its ray-cast service on one object, over a 2 m
// floor square seen from 1.4 m straight above.
class ARCoreObjectPlacement : public ::testing::Test {
 protected:
  void SetUp() override {
    a = std::make_unique<test::ARPlacementFixture<ARCoreObjectPlacementController>>(
        nullptr, [](SceneObject* o) { o->AddComponent<ARRaycastManager>(); });
    // A supported device: the app starts in AR mode and finds this controller.
    auto provider = std::make_unique<TestFloorProvider>();
    floor = provider.get();
    floor->planes = {TestFloorProvider::Floor(1, 1.f)};
    ARSession::SetProvider(std::move(provider));
    // Out of the simple-mode branch, which AR mode switches off.
    a->placer->transform()->SetParent(nullptr);
  }
  void TearDown() override {
    a.reset();
    ARSession::Reset();
  }
  TestFloorProvider* floor = nullptr;
  std::unique_ptr<test::ARPlacementFixture<ARCoreObjectPlacementController>> a;
};

TEST_F(ARCoreObjectPlacement, PlacesTheCarAtTheNearestHitOfAnyKindUnderTheTap) {
  SceneObject* car = a->LoadCar();
  ASSERT_FALSE(a->f.app->SimpleMode());
  EXPECT_EQ(a->f.app->arObjectPlace.Get(), a->placer) << "the controller the app looks up in AR mode";
  a->f.h.Step(3);
  ASSERT_TRUE(ARSession::IsTracking());
  const glm::vec2 right{800.f, 360.f};
  a->Tap(right);
  a->f.h.Step(31);
  ASSERT_TRUE(car->activeSelf());
  EXPECT_NEAR(car->transform()->position().y, 0.f, 1e-4f) << "on the floor";
  EXPECT_GT(car->transform()->position().x, 0.1f) << "right of the centre is +x";

  // A table top 0.7 m up, off to the side: every kind is asked for, so its plane extended to
  // infinity lies nearer than the floor under any tap and takes the car.
  ARPlane table = TestFloorProvider::Floor(2, 0.3f);
  table.pose.position = {0.5f, 0.7f, 0.f};
  floor->planes.push_back(table);
  a->f.notification->SetActive(true);
  std::vector<ARRaycastHit> hits;
  const glm::vec2 centre{640.f, 360.f};
  ASSERT_TRUE(a->placer->gameObject()->GetComponent<ARRaycastManager>()->Raycast(centre, hits, TrackableType::All));
  ASSERT_GE(hits.size(), 2u);
  EXPECT_EQ(hits[0].hitType, TrackableType::PlaneWithinInfinity);
  a->Tap(centre);
  a->f.h.Step(31);
  EXPECT_NEAR(glm::length(car->transform()->position() - glm::vec3(0.f, 0.7f, 0.f)), 0.f, 1e-4f);
  EXPECT_NEAR(glm::length(car->transform()->position() - hits[0].pose.position), 0.f, 1e-4f);
}

TEST_F(ARCoreObjectPlacement, BeforeAnyPlaneIsDetectedATapPlacesNothing) {
  floor->planes.clear();
  a->LoadCar();
  a->f.h.Step(3);
  a->Tap({640.f, 360.f});
  a->f.h.Step(31);
  EXPECT_TRUE(a->Waiting());
  EXPECT_FALSE(a->Car()->activeSelf());
  EXPECT_EQ(a->Effects(), 0u);
  floor->planes = {TestFloorProvider::Floor(1, 1.f)};
  a->Tap({640.f, 360.f});
  EXPECT_FALSE(a->Waiting()) << "the first plane makes the same tap place";
}

TEST_F(ARCoreObjectPlacement, WithoutItsRayCastServiceItFindsNoPoint) {
  a->LoadCar();
  a->f.h.Step(3);
  SceneObject* bare = a->f.h.scene().CreateObject("Bare");
  auto* c = bare->AddComponent<ARCoreObjectPlacementController>();
  a->Down(0, {640.f, 360.f});
  a->f.h.Step();
  glm::vec3 p{1.f};
  EXPECT_FALSE(c->GetARPoint(p));
  EXPECT_EQ(p, glm::vec3(0.f));
  EXPECT_TRUE(a->placer->GetARPoint(p)) << "the one with its service does";
}

}  // namespace
}  // namespace showroom
