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

TEST_F(ARCoreObjectPlacement, PlacesTheCarOnTheNearestFoundSurfaceUnderTheTap) {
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

  // A table top 0.7 m up, off to the side. Every kind is asked for, so its plane extended to
  // infinity is the nearest hit under any tap; the floor found under the finger still wins.
  ARPlane table = TestFloorProvider::Floor(2, 0.3f);
  table.pose.position = {0.5f, 0.7f, 0.f};
  floor->planes.push_back(table);
  auto* service = a->placer->gameObject()->GetComponent<ARRaycastManager>();
  std::vector<ARRaycastHit> hits;
  const glm::vec2 centre{640.f, 360.f};
  ASSERT_TRUE(service->Raycast(centre, hits, TrackableType::All));
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].hitType, TrackableType::PlaneWithinInfinity);
  EXPECT_EQ(hits[1].hitType, TrackableType::PlaneWithinPolygon);
  a->f.notification->SetActive(true);
  a->Tap(centre);
  a->f.h.Step(31);
  EXPECT_NEAR(glm::length(car->transform()->position() - hits[1].pose.position), 0.f, 1e-4f) << "on the floor";
  EXPECT_NEAR(car->transform()->position().y, 0.f, 1e-4f);

  // Over the table itself its top is the nearest found surface.
  const glm::vec2 overTable{900.f, 360.f};  // 0.29 m right of the centre at table height
  ASSERT_TRUE(service->Raycast(overTable, hits, TrackableType::All));
  ASSERT_EQ(hits[0].hitType, TrackableType::PlaneWithinPolygon);
  a->f.notification->SetActive(true);
  a->Tap(overTable);
  a->f.h.Step(31);
  EXPECT_NEAR(car->transform()->position().y, 0.7f, 1e-4f);

  // Beyond every found surface only extensions are hit: the nearest of them is taken.
  const glm::vec2 corner{10.f, 10.f};
  ASSERT_TRUE(service->Raycast(corner, hits, TrackableType::All));
  for (const ARRaycastHit& h : hits) EXPECT_EQ(h.hitType, TrackableType::PlaneWithinInfinity);
  a->f.notification->SetActive(true);
  a->Tap(corner);
  a->f.h.Step(31);
  EXPECT_NEAR(glm::length(car->transform()->position() - hits[0].pose.position), 0.f, 1e-4f);
  EXPECT_NEAR(car->transform()->position().y, 0.7f, 1e-4f);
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
