#include <gtest/gtest.h>

#include <string>

#include "camera/CameraViewSwitcher.h"
#include "engine/core/Transform.h"
#include "engine/render/Bounds.h"
#include "engine/render/MeshRenderer.h"
#include "tests/app/MainSceneSession.h"

namespace showroom {
namespace {

// The hotspot markers of the shipped main scene on the parts of the placed car that a tap works.
class HotspotSessionTest : public MainSceneSession {
 protected:
  void SetUp() override {
    MainSceneSession::SetUp();
    LoadMainScene();
    h.Step(15);
    ASSERT_NE(Car(), nullptr);
  }
  // How far a marker stands from the box of a part of the car.
  float Gap(const std::string& marker, const std::string& part) {
    SceneObject* m = Find(marker);
    Transform* p = Car()->transform()->Find(part);
    EXPECT_TRUE(m && p) << marker << " / " << part;
    if (!m || !p) return 1e9f;
    auto* r = p->gameObject()->GetComponent<MeshRenderer>();
    EXPECT_NE(r, nullptr) << part;
    if (!r) return 1e9f;
    const Bounds b = r->bounds();
    const glm::vec3 at = m->transform()->position();
    return glm::distance(glm::clamp(at, b.min, b.max), at);
  }
};

TEST_F(HotspotSessionTest, EachMarkerStandsOnItsPart) {
  struct Case { const char* marker; const char* part; float within; };
  const Case cases[] = {
      {"SimpleCameraStuff/DoorMarker", "Door_FL", 0.1f},
      {"SimpleCameraStuff/RoofMarker", "Roof", 0.1f},
      {"SimpleCameraStuff/InsideHotspots/RadioMarker", "Dashboard/Radio/RadioScreen", 0.1f},
      {"SimpleCameraStuff/InsideHotspots/EngineButtonMarker", "Dashboard/EngineButton", 0.1f},
      {"SimpleCameraStuff/InsideHotspots/LightSwitchMarker", "Dashboard/LightSwitch", 0.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.marker);
    EXPECT_LT(Gap(c.marker, c.part), c.within);
  }
}

TEST_F(HotspotSessionTest, TheInsideMarkersShowInTheInsideViewsOnly) {
  SceneObject* inside = Find("SimpleCameraStuff/InsideHotspots");
  ASSERT_NE(inside, nullptr);
  EXPECT_FALSE(inside->activeInHierarchy()) << "hidden from the default view";
  auto* views = h.scene().FindObjectOfType<CameraViewSwitcher>();
  ASSERT_NE(views, nullptr);
  // Every position in turn: the driver's seat and the dashboard show them, every outside view hides them.
  for (int position = 1; position <= 11; ++position) {
    views->SetNextCamera(1);
    h.Step();
    const bool insideView = views->CurrentPosition() == 9 || views->CurrentPosition() == 10;
    EXPECT_EQ(inside->activeInHierarchy(), insideView) << "position " << views->CurrentPosition();
  }
  EXPECT_TRUE(Find("SimpleCameraStuff/DoorMarker")->activeInHierarchy());
  EXPECT_TRUE(Find("SimpleCameraStuff/RoofMarker")->activeInHierarchy());
}

// The driver door's marker and label are for the outside views: from the driver's seat, turned
// towards the door, the label hung across the picture right in front of the eye.
TEST_F(HotspotSessionTest, TheDoorHotspotShowsInTheOutsideViewsOnly) {
  SceneObject* marker = Find("SimpleCameraStuff/DoorMarker");
  SceneObject* label = Find("SimpleCameraStuff/DoorLabelCanvas");
  ASSERT_NE(marker, nullptr);
  ASSERT_NE(label, nullptr);
  auto* views = h.scene().FindObjectOfType<CameraViewSwitcher>();
  ASSERT_NE(views, nullptr);
  // Twice round, so an outside view after an inside one shows them again.
  for (int step = 1; step <= 22; ++step) {
    views->SetNextCamera(1);
    h.Step();
    const bool insideView = views->CurrentPosition() == 9 || views->CurrentPosition() == 10;
    EXPECT_EQ(marker->activeInHierarchy(), !insideView) << "position " << views->CurrentPosition();
    EXPECT_EQ(label->activeInHierarchy(), !insideView) << "position " << views->CurrentPosition();
  }
}

}  // namespace
}  // namespace showroom
