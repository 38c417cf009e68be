#include <gtest/gtest.h>

#include "app/AppController.h"
#include "config/BasicCarPreset.h"
#include "config/PresetGroups.h"
#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "menu/Level_1ScrollBuilder.h"
#include "tests/app/MainSceneSession.h"

namespace showroom {
namespace {

// The shipped main scene driven by data/input/menu.input, as the headless run that takes its
// screenshots, with Europe as the stored region.
class MenuSessionTest : public MainSceneSession {
 protected:
  void SetUp() override {
    MainSceneSession::SetUp();
    prefs->SetString(AppController::REGION_KEY, "EU");
    Animator::InstallOn(&h.loop());
    LoadMainScene();
    Play("menu.input");
  }
  std::string Active(const char* group) {
    BasicCarPreset* p = AppController::instance->GetCurrentConfigurationItem(group);
    return p ? p->partId : "(none)";
  }
  Level_1ScrollBuilder* Builder() {
    SceneObject* menu = Find("Canvas/MenuPanel/Menu");
    return menu ? menu->GetComponent<Level_1ScrollBuilder>() : nullptr;
  }
};

TEST_F(MenuSessionTest, TheScriptPicksAColourAndAWheelAndClosesTheMenu) {
  h.Step(30);  // frames 0..29
  ASSERT_NE(Car(), nullptr);
  EXPECT_EQ(Active(PresetGroups::CAR_EXTERIOR_COLOR), "abyss_blue_paint");
  EXPECT_EQ(Active(PresetGroups::WHEELS), "sport");
  SceneObject* panel = Find("Canvas/MenuPanel");
  SceneObject* mainScreen = Find("Canvas/MainScreen");
  ASSERT_TRUE(panel && mainScreen);
  EXPECT_FALSE(panel->activeSelf());

  h.Step(20);  // the menu button
  EXPECT_TRUE(panel->activeInHierarchy());
  EXPECT_FALSE(mainScreen->activeSelf());
  ASSERT_NE(Builder(), nullptr);
  EXPECT_TRUE(Builder()->IsBuilt());

  h.Step(75);  // frame 125: the colour row has snapped to the next paint, alpine white
  EXPECT_EQ(Active(PresetGroups::CAR_EXTERIOR_COLOR), "alpine_white_paint");
  EXPECT_EQ(Builder()->CurrentLevel(), 0);

  h.Step(40);  // frame 165: level 1 on the wheels
  EXPECT_EQ(Builder()->CurrentLevel(), 1);
  EXPECT_EQ(Active(PresetGroups::WHEELS), "sport");  // opening a level applies nothing

  h.Step(25);  // frame 190: the second wheel set
  EXPECT_EQ(Active(PresetGroups::WHEELS), "aero");

  h.Step(50);  // frame 240: back at level 0
  EXPECT_EQ(Builder()->CurrentLevel(), 0);
  EXPECT_TRUE(panel->activeSelf());

  h.Step(45);  // frame 285: closed
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(mainScreen->activeSelf());
  EXPECT_EQ(Active(PresetGroups::CAR_EXTERIOR_COLOR), "alpine_white_paint");
  EXPECT_EQ(Active(PresetGroups::WHEELS), "aero");
  EXPECT_EQ(Active(PresetGroups::PANEL_COLOR), "contrast_panel");
  EXPECT_EQ(Active(PresetGroups::CAR_INTERIOR), "onyx_interior");
}

}  // namespace
}  // namespace showroom
