/*
 * Steps a small menu panel at 30 fps to check how UIAnimation opens and closes it. Activate sets
 * the Animator's Active flag at once; on closing, a delayed switch-off follows, which leaves time
 * for the closing animation. What goes off is the panel itself or the root set for it, plus one
 * object handed in beforehand.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/io/JsonText.h"
#include "engine/platform/TestHarness.h"
#include "menu/RegisterMenuLevelTypes.h"
#include "menu/UIAnimation.h"

namespace showroom::test {
namespace {

// Active defaults to true, so a panel starts open and the closing tests need not open it first.
std::shared_ptr<AnimatorController> PanelController() {
  return AnimatorController::FromJson(JsonText::Parse(R"({
    "parameters": [ { "name": "Active", "type": "bool", "default": true } ],
    "layers": [ { "name": "Base", "states": [ { "name": "Idle" } ] } ] })", "panel.controller.json"),
                                      "panel.controller.json");
}

class UIAnimationTest : public ::testing::Test {
 protected:
  UIAnimationTest() {
    RegisterMenuLevelTypes();
    controller = PanelController();
    root = h.scene().CreateObject("MenuRoot");
    panel = h.scene().CreateObject("MenuPanel", root->transform());
    animator = panel->AddComponent<Animator>();
    // The animator gets a raw pointer; the fixture's shared_ptr keeps the controller alive.
    animator->controller = controller.get();
    anim = panel->AddComponent<UIAnimation>();
    extra = h.scene().CreateObject("Extra");
  }
  // Steps whole frames until `seconds` of frame time have passed (30 fps).
  void StepSeconds(float seconds) { h.Step(static_cast<int>(seconds * 30.f + 0.5f)); }

  TestHarness h{1.f / 30.f};
  std::shared_ptr<AnimatorController> controller;
  SceneObject* root = nullptr;
  SceneObject* panel = nullptr;
  SceneObject* extra = nullptr;
  Animator* animator = nullptr;
  UIAnimation* anim = nullptr;
};

TEST_F(UIAnimationTest, OpeningSetsActiveAndLeavesTheObjectAsItIs) {
  animator->SetBool("Active", false);
  panel->SetActive(false);
  anim->Activate(true);
  EXPECT_TRUE(animator->GetBool("Active"));
  EXPECT_FALSE(panel->activeSelf());  // the caller activates
  EXPECT_EQ(anim->animator(), animator);
}

TEST_F(UIAnimationTest, ClosingSwitchesTheOwnObjectOffAfterTheDisableTime) {
  h.Step();
  anim->Activate(false);
  EXPECT_FALSE(animator->GetBool("Active"));
  EXPECT_FLOAT_EQ(anim->DisableTime(), 0.3f);
  // Six frames, short of the 0.3 s disable time; the next six bring it to 0.4 s.
  StepSeconds(0.2f);
  EXPECT_TRUE(panel->activeSelf());
  StepSeconds(0.2f);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(root->activeSelf());
}

TEST_F(UIAnimationTest, ClosingSwitchesOffTheRootWhenOneIsSet) {
  anim->rootDisableObject = root;
  h.Step();
  anim->Activate(false);
  StepSeconds(0.4f);
  EXPECT_FALSE(root->activeSelf());
  // The panel's own flag stays set, so it shows again as soon as the root is switched on.
  EXPECT_TRUE(panel->activeSelf());
}

TEST_F(UIAnimationTest, AnOpenRightAfterACloseStillEndsSwitchedOff) {
  h.Step();
  anim->Activate(false);
  h.Step();
  // Opening sets the flag but does not cancel the pending switch-off, so the panel still goes off
  // 0.3 s after the close.
  anim->Activate(true);
  StepSeconds(0.4f);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(animator->GetBool("Active"));
}

TEST_F(UIAnimationTest, AnAdditionalObjectIsSwitchedOffOnceThenForgotten) {
  anim->rootDisableObject = root;
  h.Step();
  anim->AditionalDisable(extra);
  anim->Activate(false);
  StepSeconds(0.4f);
  EXPECT_FALSE(extra->activeSelf());
  EXPECT_EQ(anim->PendingAdditionalDisable(), nullptr);

  extra->SetActive(true);
  root->SetActive(true);
  // The extra object was dropped at the first switch-off, so this second close turns off the root
  // alone.
  anim->Activate(false);
  StepSeconds(0.4f);
  EXPECT_FALSE(root->activeSelf());
  EXPECT_TRUE(extra->activeSelf());
}

TEST_F(UIAnimationTest, DelayedDisableClosesAfterTheDelayAndSwitchesOffTheDisableTimeLater) {
  h.Step();
  // The two times add up: Active drops at 1.0 s and the object goes off at about 1.3 s, between
  // the checks at 1.1 and 1.4 s.
  anim->DelayedDisable(1.f);
  StepSeconds(0.9f);
  EXPECT_TRUE(animator->GetBool("Active"));
  StepSeconds(0.2f);  // 1.1 s
  EXPECT_FALSE(animator->GetBool("Active"));
  EXPECT_TRUE(panel->activeSelf());
  StepSeconds(0.3f);  // 1.4 s
  EXPECT_FALSE(panel->activeSelf());
}

TEST_F(UIAnimationTest, WithoutAnAnimatorAClosedPanelStillSwitchesOff) {
  SceneObject* bare = h.scene().CreateObject("Bare");
  auto* a = bare->AddComponent<UIAnimation>();
  h.Step();
  // The close must cope with a missing Animator and still run its timer.
  a->Activate(false);
  StepSeconds(0.4f);
  EXPECT_FALSE(bare->activeSelf());
}

}  // namespace
}  // namespace showroom::test
