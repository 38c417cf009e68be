/*
 * Checks what Back() does at the two menu levels and when no menu is wired. The fixture opens a
 * car menu inside an animated panel and connects the button to the panel, the main screen and the
 * scroll builder. The tests then call Back() directly and read the level, the animator's "Active"
 * flag and the two objects' active state.
 */
#include "MenuFixture.h"
#include "menu/BackButton.h"
#include "menu/UIAnimation.h"

namespace showroom::test {
namespace {

class BackButtonTest : public ::testing::Test, public MenuFixture {
 protected:
  BackButtonTest() {
    // The tests read the panel's open state from "Active", so it has to default to true.
    panelController = AnimatorController::FromJson(JsonText::Parse(R"({
      "parameters": [ { "name": "Active", "type": "bool", "default": true } ],
      "layers": [ { "name": "Base", "states": [ { "name": "Idle" } ] } ] })", "panel.controller.json"),
                                                   "panel.controller.json");
    NewPreset("red", PresetGroups::CAR_EXTERIOR_COLOR);
    MakeCar({});
    panel = h.scene().CreateObject("MenuPanel");
    panelAnimator = panel->AddComponent<Animator>();
    panelAnimator->controller = panelController.get();
    uiAnimation = panel->AddComponent<UIAnimation>();
    // As a child of the panel, the menu goes out of the active hierarchy when the panel is
    // deactivated.
    menu->transform()->SetParent(panel->transform());
    mainScreen = h.scene().CreateObject("MainScreen");
    mainScreen->SetActive(false);
    back = h.scene().CreateObject("Back")->AddComponent<BackButton>();
    back->uiAnimation = uiAnimation;
    back->mainScreen = mainScreen;
    back->scrollBuilder = builder;
    OpenMenu();
    h.Step(3);
  }
  std::shared_ptr<AnimatorController> panelController;
  SceneObject* panel = nullptr;
  SceneObject* mainScreen = nullptr;
  Animator* panelAnimator = nullptr;
  UIAnimation* uiAnimation = nullptr;
  BackButton* back = nullptr;
};

TEST_F(BackButtonTest, AtLevelOneItAsksForLevelZeroAndLeavesThePanelOpen) {
  EventManager::TriggerEvent("SetMenuLevelOne");
  StepSeconds(1.f);
  ASSERT_EQ(builder->CurrentLevel(), 1);
  back->Back();
  EXPECT_EQ(builder->CurrentLevel(), 0);  // through "SetMenuLevelZero"
  EXPECT_TRUE(panelAnimator->GetBool("Active"));
  EXPECT_FALSE(mainScreen->activeSelf());
  StepSeconds(1.f);
  EXPECT_TRUE(panel->activeSelf());
  // These are the announcements, in order, not the "Set..." requests that led to them.
  EXPECT_EQ(announcements->seen, (std::vector<std::string>{"MenuLevelOne", "MenuLevelZero"}));
}

TEST_F(BackButtonTest, AtLevelZeroItClosesThePanelAndShowsTheMainScreen) {
  back->Back();
  EXPECT_FALSE(panelAnimator->GetBool("Active"));
  EXPECT_TRUE(mainScreen->activeSelf());
  EXPECT_EQ(builder->CurrentLevel(), 0);
  // The flag and the main screen switch at once, but the panel object stays: still there at 0.2 s,
  // gone by 0.4 s.
  StepSeconds(0.2f);
  EXPECT_TRUE(panel->activeSelf());
  StepSeconds(0.2f);
  EXPECT_FALSE(panel->activeSelf());  // 0.3 s after the close
  EXPECT_TRUE(announcements->seen.empty());
}

TEST_F(BackButtonTest, WithoutAMenuItDoesNothing) {
  // A missing builder must not be taken for level 0, which would close the panel.
  back->scrollBuilder = nullptr;
  back->Back();
  EXPECT_TRUE(panelAnimator->GetBool("Active"));
  EXPECT_FALSE(mainScreen->activeSelf());
}

}  // namespace
}  // namespace showroom::test
