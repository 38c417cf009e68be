#include "app/ConfigurationCodeText.h"

#include <gtest/gtest.h>

#include "config/ConfigurationCode.h"
#include "config/PresetGroups.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Text.h"
#include "tests/app/MainSceneSession.h"

namespace showroom {
namespace {

// The line at the foot of the shipped menu, driven by data/input/menu.input (Europe stored):
// the car's share title and message and the code of what the car shows at each moment.
class ConfigurationCodeTextTest : public MainSceneSession {
 protected:
  void SetUp() override {
    MainSceneSession::SetUp();
    prefs->SetString(AppController::REGION_KEY, "EU");
    Animator::InstallOn(&h.loop());
    LoadMainScene();
    line = Find("Canvas/MenuPanel/ShareLine/Text");
    ASSERT_NE(line, nullptr);
  }
  std::string Shown() { return line->GetComponent<Text>()->text; }
  static std::string Expected(const std::vector<ConfigurationCode::Entry>& active) {
    return "My test car - Configured in Showroom\nCode " + ConfigurationCode::Encode("TestCar", active);
  }
  SceneObject* line = nullptr;
};

TEST_F(ConfigurationCodeTextTest, FollowsEveryChangeMadeInTheMenu) {
  Play("menu.input");
  h.Step(50);  // the menu is open
  ASSERT_TRUE(line->activeInHierarchy());
  const std::vector<ConfigurationCode::Entry> defaults = {{"CAR_EXTERIOR_COLOR", "exterior_red"},
                                                          {"WHEELS", "sport"},
                                                          {"CAR_INTERIOR", "interior_black"},
                                                          {"PANEL_COLOR", "panel_colour"}};
  EXPECT_EQ(Shown(), Expected(defaults));
  h.Step(75);  // frame 125: the colour row has snapped to blue
  auto blue = defaults;
  blue[0].partId = "exterior_blue";
  EXPECT_EQ(Shown(), Expected(blue));
  h.Step(65);  // frame 190: the second wheel set chosen at level 1
  auto classic = blue;
  classic[1].partId = "classic";
  EXPECT_EQ(Shown(), Expected(classic));
  EXPECT_EQ(AppController::instance->GetCurrentConfigurationItem(PresetGroups::WHEELS)->partId, "classic");
}

// A change from anywhere else (here the controller itself) shows on the next frame; without a
// car the line is empty.
TEST_F(ConfigurationCodeTextTest, ShowsTheCurrentCarOnlyAndIsEmptyWithoutOne) {
  h.Step(30);
  line->transform()->parent()->parent()->gameObject()->SetActive(true);  // the menu panel
  h.Step(1);
  AppController* app = AppController::instance.Get();
  const std::string before = Shown();
  EXPECT_NE(before.find("Code " + ConfigurationCodeText::CurrentCode(*app)), std::string::npos) << before;
  for (BasicCarPreset* p : app->GetCarPartsPreset(PresetGroups::CAR_INTERIOR))
    if (p->partId == "interior_beige") app->ActivatePreset(p);
  h.Step(1);
  EXPECT_NE(Shown(), before);
  EXPECT_NE(Shown().find(ConfigurationCode::Encode("TestCar", {{"CAR_EXTERIOR_COLOR", "exterior_red"},
                                                              {"WHEELS", "sport"},
                                                              {"CAR_INTERIOR", "interior_beige"},
                                                              {"PANEL_COLOR", "panel_colour"}})),
            std::string::npos)
      << Shown();
  app->DisablePlaceable();
  h.Step(2);
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(ConfigurationCodeText::CurrentCode(*app), "");
}

}  // namespace
}  // namespace showroom
