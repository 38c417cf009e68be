/*
 * Checks how an ARPlaneManager turns the provider's current list of planes into change
 * notifications and visible objects. The tests edit the fake device's planes, step, and look at
 * two results: the argument lists a listener has recorded, and the child objects under the rig,
 * found by name. Planes and visuals are separate matters: visuals may vanish and return while the
 * planes stay known and are not announced again.
 */
#include "engine/ar/ARPlaneManager.h"

#include <gtest/gtest.h>

#include "FakeARProvider.h"
#include "engine/ar/ARCameraManager.h"
#include "engine/render/Camera.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Mesh.h"

namespace showroom {
namespace {

using test::FakeARProvider;
using test::SquarePlane;

// Records every notification it gets.
class PlaneListener : public Component {
 public:
  // Holds copies in order of arrival, so the size counts notifications and an index picks one.
  std::vector<ARPlanesChangedArgs> seen;
  void OnPlanes(const ARPlanesChangedArgs& a) { seen.push_back(a); }
};

// Reduces planes to their ids, in order, so that a whole list can be compared in one check.
std::vector<TrackableId> Ids(const std::vector<ARPlane>& planes) {
  std::vector<TrackableId> ids;
  for (const ARPlane& p : planes) ids.push_back(p.trackableId);
  return ids;
}

class ARPlaneManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto fake = std::make_unique<FakeARProvider>();
    // The session owns the fake after the move; the pointer is for editing planes and points until
    // ARSession::Reset.
    device = fake.get();
    test::StartTracking(h, std::move(fake));
    rig = h.scene().CreateObject("AR Rig");
    manager = rig->AddComponent<ARPlaneManager>();
    listener = rig->AddComponent<PlaneListener>();
    manager->planesChanged.AddListener(Listener());
  }
  void TearDown() override { ARSession::Reset(); }
  // Builds a new listener value at each call. Adding and removing still match, because it is
  // identified by its target object and method.
  ARPlanesChangedEvent::Listener Listener() { return ARPlanesChangedEvent::Listener::Of(listener, &PlaneListener::OnPlanes); }
  // Looks the child up afresh and gives nullptr when there is none, so a test can ask for a visual
  // that has been taken away.
  SceneObject* Child(const std::string& name) {
    Transform* t = rig->transform()->Find(name);
    return t ? t->gameObject() : nullptr;
  }
  SceneObject* Visual(TrackableId id) { return Child("ARPlane " + std::to_string(id)); }

  TestHarness h;
  FakeARProvider* device = nullptr;
  SceneObject* rig = nullptr;
  ARPlaneManager* manager = nullptr;
  PlaneListener* listener = nullptr;
};

// The manager compares the device's list with what it knows, by id. Growth and arrival in one
// frame come as a single notification with both lists filled, so the count goes from 1 to 2, not
// to 3.
TEST_F(ARPlaneManagerTest, PlaneIsAddedOnceThenUpdatedThenRemoved) {
  h.Step(2);
  EXPECT_TRUE(listener->seen.empty()) << "nothing changes, nothing is said";
  device->planes = {SquarePlane(1, {0.f, 0.f, 1.f}, 0.3f)};
  h.Step(1);
  ASSERT_EQ(listener->seen.size(), 1u);
  EXPECT_EQ(Ids(listener->seen[0].added), std::vector<TrackableId>{1});
  EXPECT_TRUE(listener->seen[0].updated.empty());
  EXPECT_EQ(manager->trackableCount(), 1);
  h.Step(3);
  EXPECT_EQ(listener->seen.size(), 1u) << "an unchanged plane is not updated";

  // It grows, and a second plane comes in the same frame.
  device->planes[0].boundary[2] = {0.6f, 0.6f};
  device->planes.push_back(SquarePlane(2, {1.f, 0.7f, 1.f}, 0.2f));
  h.Step(1);
  ASSERT_EQ(listener->seen.size(), 2u);
  EXPECT_EQ(Ids(listener->seen[1].added), std::vector<TrackableId>{2});
  EXPECT_EQ(Ids(listener->seen[1].updated), std::vector<TrackableId>{1});
  ASSERT_NE(manager->GetPlane(1), nullptr);
  EXPECT_EQ(manager->GetPlane(1)->boundary[2], glm::vec2(0.6f, 0.6f));

  // The first entry is plane 1; plane 2 must stay known and go unmentioned.
  device->planes.erase(device->planes.begin());
  h.Step(1);
  ASSERT_EQ(listener->seen.size(), 3u);
  EXPECT_EQ(Ids(listener->seen[2].removed), std::vector<TrackableId>{1});
  EXPECT_TRUE(listener->seen[2].added.empty());
  EXPECT_EQ(manager->GetPlane(1), nullptr);
  EXPECT_EQ(Ids(manager->trackables()), std::vector<TrackableId>{2});
}

TEST_F(ARPlaneManagerTest, UnsubscribingTakesTheSameTargetAndOperation) {
  EXPECT_EQ(manager->planesChanged.ListenerCount(), 1u);
  manager->planesChanged.RemoveListener(Listener());  // a fresh Action, same identity
  EXPECT_EQ(manager->planesChanged.ListenerCount(), 0u);
  device->planes = {SquarePlane(1, {0.f, 0.f, 1.f}, 0.3f)};
  // With no listener left the manager still keeps its list, as the count of 1 below shows.
  h.Step(1);
  EXPECT_TRUE(listener->seen.empty());
  EXPECT_EQ(manager->trackableCount(), 1);
}

TEST_F(ARPlaneManagerTest, NoNotificationsOutsideATrackingSession) {
  ARSession::Reset();  // the fake is gone, the state back to None
  // The device pointer no longer refers to a live provider after the reset, so this test does not
  // touch it.
  h.Step(3);
  EXPECT_TRUE(listener->seen.empty());
  EXPECT_EQ(manager->trackableCount(), 0);
}

// The visual is a child named after the plane's id and placed at the plane's pose, so moving the
// pose moves the object. The mesh is built around that position: a plane made with 0.4 gives
// bounds with an extent of 0.4.
TEST_F(ARPlaneManagerTest, VisualFollowsThePlaneAndGoesWithIt) {
  device->planes = {SquarePlane(5, {0.5f, 0.f, 2.f}, 0.4f)};
  h.Step(1);
  SceneObject* v = Visual(5);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->transform()->position(), glm::vec3(0.5f, 0.f, 2.f));
  auto* r = v->GetComponent<MeshRenderer>();
  ASSERT_NE(r, nullptr);
  ASSERT_TRUE(r->mesh);
  // The fill reaches the boundary (its corners at the polygon's corners) and is see-through.
  EXPECT_NEAR(r->mesh->bounds().extents().x, 0.4f, 1e-5f);
  EXPECT_TRUE(r->mesh->IsValid());
  EXPECT_LT(r->sharedMaterials()[0]->GetColor("_Color").a, 1.f);

  device->planes[0].pose.position.x = 1.f;
  h.Step(1);
  EXPECT_EQ(Visual(5)->transform()->position().x, 1.f);

  device->planes.clear();
  // The object is looked up again by name afterwards, as v must not be used once the visual may be
  // gone.
  h.Step(2);
  EXPECT_EQ(Visual(5), nullptr);
}

TEST_F(ARPlaneManagerTest, DisablingTakesTheVisualsAwayWithoutForgettingThePlanes) {
  device->planes = {SquarePlane(1, {0.f, 0.f, 1.f}, 0.3f)};
  h.Step(1);
  ASSERT_NE(Visual(1), nullptr);
  manager->SetEnabled(false);
  h.Step(1);
  EXPECT_EQ(Visual(1), nullptr);
  // The plane is still in the manager's list, so its visual is rebuilt without a second added
  // notification.
  manager->SetEnabled(true);
  h.Step(2);
  EXPECT_NE(Visual(1), nullptr);
  EXPECT_EQ(listener->seen.size(), 1u) << "the plane was added once";
  manager->showPlanes = false;
  h.Step(2);
  EXPECT_EQ(Visual(1), nullptr);
}

// The visuals belong over the device's picture: while the AR camera is switched off (a virtual
// view of the car) they are hidden, and they come back with it, the planes kept all along.
TEST_F(ARPlaneManagerTest, VisualsHideWhileTheARCameraIsSwitchedOff) {
  // The other tests have no AR camera in the scene and still get visuals, so it is a camera that
  // is switched off that hides them, not the lack of one.
  SceneObject* camObject = h.scene().CreateObject("AR Camera", rig->transform());
  auto* cam = camObject->AddComponent<Camera>();
  camObject->AddComponent<ARCameraManager>();
  device->planes = {SquarePlane(1, {0.f, 0.f, 1.f}, 0.3f)};
  h.Step(1);
  ASSERT_NE(Visual(1), nullptr);
  cam->SetEnabled(false);
  h.Step(1);
  EXPECT_EQ(Visual(1), nullptr);
  EXPECT_EQ(manager->trackableCount(), 1);
  cam->SetEnabled(true);
  h.Step(1);
  EXPECT_NE(Visual(1), nullptr);
  EXPECT_EQ(listener->seen.size(), 1u) << "the plane was added once";
}

// The points share one mesh with six positions for each point: 2 points give 12, and a third gives
// 18. The object found first is still the one in use after the update, while its mesh is fetched
// again from the renderer.
TEST_F(ARPlaneManagerTest, FeaturePointsShowAsOneMeshWhenAskedFor) {
  device->points = {{0.f, 0.f, 1.f}, {0.2f, 0.f, 1.f}};
  h.Step(1);
  auto named = [&](const char* n) { return Child(n); };
  // Feature points are off by default, so nothing appears although the device reports two.
  EXPECT_EQ(named("ARFeaturePoints"), nullptr);
  manager->showFeaturePoints = true;
  h.Step(1);
  SceneObject* pts = named("ARFeaturePoints");
  ASSERT_NE(pts, nullptr);
  EXPECT_EQ(pts->GetComponent<MeshRenderer>()->mesh->positions.size(), 12u);
  device->points.push_back({0.4f, 0.f, 1.f});
  h.Step(1);
  EXPECT_EQ(pts->GetComponent<MeshRenderer>()->mesh->positions.size(), 18u);
}

}  // namespace
}  // namespace showroom
