#include <gtest/gtest.h>

#include <string>

#include "app/AppController.h"
#include "camera/CameraCtrl.h"
#include "config/BasicCarPreset.h"
#include "config/PresetGroups.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "menu/ButtonGroupItem.h"
#include "screen/SwipeEvent.h"
#include "tests/app/MainSceneSession.h"

namespace showroom {
namespace {

// Swipes over the quick option rows of the shipped main scene, driven by data/input/swipe.input.
class SwipeSessionTest : public MainSceneSession {
 protected:
  void SetUp() override {
    MainSceneSession::SetUp();
    LoadMainScene();
  }
  std::string Active(const char* group) {
    BasicCarPreset* p = AppController::instance->GetCurrentConfigurationItem(group);
    return p ? p->partId : "(none)";
  }
  // The preset whose picture the marked entry of the row shows.
  std::string MarkedColour() {
    SceneObject* content = Find("Canvas/MainScreen/ColourOptions/Content");
    std::string marked;
    for (int i = 0; content && i < content->transform()->childCount(); ++i) {
      SceneObject* e = content->transform()->GetChild(i)->gameObject();
      auto* item = e->GetComponent<ButtonGroupItem>();
      if (!e->activeSelf() || !item || !item->active) continue;
      for (BasicCarPreset* p : AppController::instance->GetCarPartsPreset(PresetGroups::CAR_EXTERIOR_COLOR))
        if (p->partSprite && e->GetComponent<Image>()->sprite == p->partSprite) marked += p->partId;
    }
    return marked;
  }
  float Yaw() { return Find("SimpleCameraStuff/Main Camera")->GetComponent<CameraCtrl>()->wantedRotationAngleX; }
};

TEST_F(SwipeSessionTest, SwipesOverTheColourRowStepTheColourAndItsMarkADragAboveTurnsTheView) {
  Play("swipe.input");
  h.Step(55);  // the row is open
  ASSERT_NE(Car(), nullptr);
  ASSERT_TRUE(Find("Canvas/MainScreen/ColourOptions")->activeInHierarchy());
  EXPECT_EQ(Active(PresetGroups::CAR_EXTERIOR_COLOR), "abyss_blue_paint");
  EXPECT_EQ(MarkedColour(), "abyss_blue_paint");
  const float yaw = Yaw();

  h.Step(35);  // frame 89: swiped to the left
  EXPECT_EQ(Active(PresetGroups::CAR_EXTERIOR_COLOR), "graphite_matte_paint");
  EXPECT_EQ(MarkedColour(), "graphite_matte_paint");
  EXPECT_TRUE(Find("Canvas/MainScreen/ColourOptions")->activeSelf());

  h.Step(35);  // frame 124: to the right, back to abyss blue
  EXPECT_EQ(Active(PresetGroups::CAR_EXTERIOR_COLOR), "abyss_blue_paint");
  EXPECT_EQ(MarkedColour(), "abyss_blue_paint");
  EXPECT_FLOAT_EQ(Yaw(), yaw);  // the row caught both swipes: the view stayed

  h.Step(20);  // frame 144: the drag above the row
  EXPECT_EQ(Active(PresetGroups::CAR_EXTERIOR_COLOR), "abyss_blue_paint");
  EXPECT_GT(std::abs(Yaw() - yaw), 90.f);
}

// data/input/wheels.input: the wheel close-up, the wheel row, two swipes to the left.
TEST_F(SwipeSessionTest, SwipesOverTheWheelRowPutEachSetOnTheCarInTurn) {
  Play("wheels.input");
  h.Step(85);  // frame 84: the row is open in the close-up of the front wheel
  ASSERT_NE(Car(), nullptr);
  ASSERT_TRUE(Find("Canvas/MainScreen/WheelOptions")->activeInHierarchy());
  ASSERT_TRUE(Find("SimpleCameraStuff/Main Camera")->GetComponent<CameraCtrl>()->target);
  EXPECT_EQ(Find("SimpleCameraStuff/Main Camera")->GetComponent<CameraCtrl>()->target->gameObject()->name, "WheelView");
  auto shown = [&](const char* set) { return Car()->transform()->Find(set)->gameObject()->activeSelf(); };
  EXPECT_EQ(Active(PresetGroups::WHEELS), "sport");
  EXPECT_TRUE(shown("Wheels_Sport"));
  h.Step(35);  // frame 119
  EXPECT_EQ(Active(PresetGroups::WHEELS), "aero");
  EXPECT_TRUE(shown("Wheels_Aero"));
  EXPECT_FALSE(shown("Wheels_Sport"));
  h.Step(35);  // frame 154
  EXPECT_EQ(Active(PresetGroups::WHEELS), "classic");
  EXPECT_TRUE(shown("Wheels_Classic"));
  EXPECT_FALSE(shown("Wheels_Aero"));
  // A swipe to the right from here goes back one set.
  h.script().Drag(0, {500.f, 85.f}, {800.f, 85.f}, h.framesStepped() + 2, 8);
  h.Step(15);
  EXPECT_EQ(Active(PresetGroups::WHEELS), "aero");
}

TEST_F(SwipeSessionTest, TheBandsAreTheRowsHeldToTheirHeight) {
  for (const char* row : {"Canvas/MainScreen/ColourOptions", "Canvas/MainScreen/WheelOptions"}) {
    SCOPED_TRACE(row);
    SceneObject* o = Find(row);
    ASSERT_NE(o, nullptr);
    auto* swipe = o->GetComponent<SwipeEvent>();
    ASSERT_NE(swipe, nullptr);
    EXPECT_TRUE(swipe->limitHeight);
    // The row is 1640 x 260 canvas units, centred, 40 above the bottom: pixels 230..1050 x 20..150.
    EXPECT_FLOAT_EQ(swipe->SwapStartPosition(), 230.f);
    EXPECT_FLOAT_EQ(swipe->SwapEndPosition(), 1050.f);
    EXPECT_FLOAT_EQ(swipe->SwapBottomPosition(), 20.f);
    EXPECT_FLOAT_EQ(swipe->SwapTopPosition(), 150.f);
    EXPECT_TRUE(swipe->InBand(640.f, 85.f));
    EXPECT_FALSE(swipe->InBand(640.f, 420.f));
  }
}

}  // namespace
}  // namespace showroom
