#include <gtest/gtest.h>

#include "app/RegisterSystemTypes.h"
#include "car/AnimationTrigger.h"
#include "engine/anim/Animator.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/JsonText.h"
#include "engine/platform/TestHarness.h"

namespace showroom::test {
namespace {

std::shared_ptr<AnimatorController> WiperController() {
  return AnimatorController::FromJson(JsonText::Parse(R"({
    "parameters": [ { "name": "IsActive", "type": "bool", "default": true }, { "name": "Fold", "type": "bool" } ],
    "layers": [ { "name": "Base", "states": [ { "name": "Idle" } ] } ] })", "wiper.controller.json"),
                                      "wiper.controller.json");
}

class AnimationTriggerTest : public ::testing::Test {
 protected:
  AnimationTriggerTest() {
    RegisterSystemTypes();
    controller = WiperController();
    SceneObject* car = h.scene().CreateObject("Car");
    for (const char* n : {"Wiper_L", "Wiper_R"}) {
      auto* a = h.scene().CreateObject(n, car->transform())->AddComponent<Animator>();
      a->controller = controller.get();
      animators.push_back(a);
    }
    trigger = car->AddComponent<AnimationTrigger>();
    trigger->animators = {animators[0], nullptr, animators[1]};  // an empty entry is skipped
    trigger->additionalTriggerEvent.AddListener(Action<bool>([this](bool v) { events.push_back(v); }));
  }
  bool Both(bool v) { return animators[0]->GetBool("IsActive") == v && animators[1]->GetBool("IsActive") == v; }

  TestHarness h;
  std::shared_ptr<AnimatorController> controller;
  std::vector<Animator*> animators;
  AnimationTrigger* trigger = nullptr;
  std::vector<bool> events;
};

TEST_F(AnimationTriggerTest, BeforeTheFirstFrameTheParameterIsSwitchedOffOnEveryAnimator) {
  EXPECT_TRUE(Both(true));  // the controller's default
  h.Step();
  EXPECT_TRUE(Both(false));
  EXPECT_FALSE(trigger->IsPlaying());
  EXPECT_TRUE(events.empty());
}

TEST_F(AnimationTriggerTest, ATogglePlaysAndStopsAndSwitchesOffWhenDisabled) {
  h.Step();
  trigger->TriggerAnimation();
  EXPECT_TRUE(Both(true));
  trigger->TriggerAnimation();
  EXPECT_TRUE(Both(false));
  trigger->TriggerAnimation();
  EXPECT_EQ(events, (std::vector<bool>{true, false, true}));
  trigger->SetEnabled(false);
  EXPECT_TRUE(Both(false));
  EXPECT_FALSE(trigger->IsPlaying());
  EXPECT_EQ(events.back(), false) << "switching off on disable invokes the extra event";
  EXPECT_EQ(events.size(), 4u);
  // Off already: disabling again changes nothing.
  trigger->SetEnabled(true);
  trigger->SetEnabled(false);
  EXPECT_EQ(events.size(), 4u);
}

TEST_F(AnimationTriggerTest, InTriggerModeItSetsTrueEveryTimeAndNeverBackAlsoWhenDisabled) {
  trigger->isTrigger = true;
  h.Step();
  for (int i = 0; i < 3; ++i) {
    trigger->TriggerAnimation();
    EXPECT_TRUE(Both(true));
  }
  EXPECT_EQ(events, (std::vector<bool>{true, true, true}));
  trigger->SetEnabled(false);
  EXPECT_TRUE(Both(true));
  EXPECT_TRUE(trigger->IsPlaying());
  EXPECT_EQ(events.size(), 3u);
  // A deactivated object disables it the same way.
  trigger->SetEnabled(true);
  trigger->gameObject()->SetActive(false);
  EXPECT_TRUE(Both(true));
  EXPECT_EQ(events.size(), 3u);
}

TEST_F(AnimationTriggerTest, SetAnimationActiveSetsTheStateWithoutTheExtraEvent) {
  h.Step();
  trigger->SetAnimationActive(true);
  EXPECT_TRUE(Both(true));
  EXPECT_TRUE(trigger->IsPlaying());
  trigger->TriggerAnimation();  // a toggle goes on from the state it was given
  EXPECT_TRUE(Both(false));
  trigger->SetAnimationActive(false);
  EXPECT_EQ(events, (std::vector<bool>{false}));
}

TEST_F(AnimationTriggerTest, AnotherParameterNameAndAnUnknownOneWhichOnlyWarns) {
  trigger->triggerPropertyName = "Fold";
  h.Step();
  trigger->TriggerAnimation();
  EXPECT_TRUE(animators[0]->GetBool("Fold"));
  EXPECT_TRUE(animators[0]->GetBool("IsActive")) << "the default parameter is not touched";
  trigger->triggerPropertyName = "Folded";
  h.log().Clear();
  trigger->TriggerAnimation();
  EXPECT_EQ(h.log().Count("parameter \"Folded\" does not exist"), 2u);  // one per animator
  EXPECT_TRUE(animators[0]->GetBool("Fold"));
}

TEST_F(AnimationTriggerTest, WithoutAnimatorsOnlyTheEventRuns) {
  trigger->animators.clear();
  h.Step();
  trigger->TriggerAnimation();
  EXPECT_EQ(events, (std::vector<bool>{true}));
}

TEST_F(AnimationTriggerTest, RegisteredForSceneFilesWithItsDefaults) {
  const TypeDesc* t = TypeRegistry::Get().Find("AnimationTrigger");
  ASSERT_TRUE(t);
  for (const char* f : {"animators", "isTrigger", "triggerPropertyName", "additionalTriggerEvent"}) EXPECT_TRUE(t->FindField(f)) << f;
  EXPECT_TRUE(t->FindMethod("TriggerAnimation"));
  EXPECT_TRUE(t->FindMethod("SetAnimationActive"));
  AnimationTrigger fresh;
  EXPECT_EQ(fresh.triggerPropertyName, "IsActive");
  EXPECT_FALSE(fresh.isTrigger);
  EXPECT_TRUE(TypeRegistry::Get().Find("Animator"));
}

}  // namespace
}  // namespace showroom::test
