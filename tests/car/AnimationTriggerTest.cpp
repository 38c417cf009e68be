/*
 * Checks a component that switches a bool parameter on a list of animators and reports the change
 * through an extra event. The fixture tests work on parameter values alone, covering the toggle
 * mode, the one-way trigger mode and direct setting, and record what the event passes in a list.
 * The first Step switches the parameter off, so a test sets the mode or the parameter name before
 * it. The last test loads a controller and a scene from files and follows a toggle through to the
 * angle of a mirror.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/RegisterSystemTypes.h"
#include "car/AnimationTrigger.h"
#include "engine/anim/Animator.h"
#include "engine/anim/RegisterAnimTypes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/AssetStore.h"
#include "engine/io/SceneFile.h"
#include "engine/io/JsonText.h"
#include "engine/platform/TestHarness.h"

namespace showroom::test {
namespace {

// "IsActive" starts as true so that the switch-off in the first frame can be seen. The single
// state has no clip, because only the parameters matter here.
std::shared_ptr<AnimatorController> WiperController() {
  return AnimatorController::FromJson(JsonText::Parse(R"({
    "parameters": [ { "name": "IsActive", "type": "bool", "default": true }, { "name": "Fold", "type": "bool" } ],
    "layers": [ { "name": "Base", "states": [ { "name": "Idle" } ] } ] })", "wiper.controller.json"),
                                      "wiper.controller.json");
}

// A car with two wiper animators on child objects and the trigger on the car itself. No frame has
// run when a test body begins.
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
    // Records the value of each event call in order, so tests can check both how often it ran and
    // with what.
    trigger->additionalTriggerEvent.AddListener(Action<bool>([this](bool v) { events.push_back(v); }));
  }
  // True only if both animators hold v. If they disagree, Both(true) and Both(false) are both
  // false, so an expectation cannot pass on one animator alone.
  bool Both(bool v) { return animators[0]->GetBool("IsActive") == v && animators[1]->GetBool("IsActive") == v; }

  // Before the harness: a trigger left on switches off, and invokes its event, as the scene closes.
  std::vector<bool> events;
  TestHarness h;
  std::shared_ptr<AnimatorController> controller;
  std::vector<Animator*> animators;
  AnimationTrigger* trigger = nullptr;
};

TEST_F(AnimationTriggerTest, BeforeTheFirstFrameTheParameterIsSwitchedOffOnEveryAnimator) {
  EXPECT_TRUE(Both(true));  // the controller's default
  h.Step();
  EXPECT_TRUE(Both(false));
  EXPECT_FALSE(trigger->IsPlaying());
  // The switch-off at the start is silent: the event list stays empty although the parameter
  // changed.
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
  // The third toggle left it on, so disabling has something to switch off and adds a fourth entry,
  // false.
  trigger->SetEnabled(false);
  EXPECT_TRUE(Both(false));
  EXPECT_FALSE(trigger->IsPlaying());
  EXPECT_EQ(events.back(), false) << "switching off on disable invokes the extra event";
  EXPECT_EQ(events.size(), 4u);
  // Off already: disabling again changes nothing.
  trigger->SetEnabled(true);
  // Enabling did not bring the earlier state back, so this disable finds it off and the count
  // stays at 4.
  trigger->SetEnabled(false);
  EXPECT_EQ(events.size(), 4u);
}

TEST_F(AnimationTriggerTest, InTriggerModeItSetsTrueEveryTimeAndNeverBackAlsoWhenDisabled) {
  // Set before the first Step, so the component is in this mode from its first frame on.
  trigger->isTrigger = true;
  h.Step();
  for (int i = 0; i < 3; ++i) {
    trigger->TriggerAnimation();
    EXPECT_TRUE(Both(true));
  }
  EXPECT_EQ(events, (std::vector<bool>{true, true, true}));
  // Here disabling leaves the parameter, the playing state and the event list as they are, where
  // toggle mode would switch off.
  trigger->SetEnabled(false);
  EXPECT_TRUE(Both(true));
  EXPECT_TRUE(trigger->IsPlaying());
  EXPECT_EQ(events.size(), 3u);
  // A deactivated object disables it the same way.
  trigger->SetEnabled(true);
  // The component is enabled again just above, so that deactivating the object really is a change
  // from enabled to disabled.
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
  // Of the three calls only the toggle reaches the event. It started from the true it was given,
  // so the one entry is false.
  EXPECT_EQ(events, (std::vector<bool>{false}));
}

TEST_F(AnimationTriggerTest, AnotherParameterNameAndAnUnknownOneWhichOnlyWarns) {
  // Renamed before the first frame, so the switch-off at the start goes to "Fold" and "IsActive"
  // keeps its default of true.
  trigger->triggerPropertyName = "Fold";
  h.Step();
  trigger->TriggerAnimation();
  EXPECT_TRUE(animators[0]->GetBool("Fold"));
  EXPECT_TRUE(animators[0]->GetBool("IsActive")) << "the default parameter is not touched";
  trigger->triggerPropertyName = "Folded";
  // Cleared so that the count below covers this one call.
  h.log().Clear();
  trigger->TriggerAnimation();
  EXPECT_EQ(h.log().Count("parameter \"Folded\" does not exist"), 2u);  // one per animator
  // The toggle now aims at a name the controller lacks, so "Fold" keeps the true from the call
  // before.
  EXPECT_TRUE(animators[0]->GetBool("Fold"));
}

TEST_F(AnimationTriggerTest, WithoutAnimatorsOnlyTheEventRuns) {
  // The event does not depend on there being an animator to drive.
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
  // Scene files name the animator by type too, so it has to come with the same registration call.
  EXPECT_TRUE(TypeRegistry::Get().Find("Animator"));
}

// A car part authored in a template: an animator with its controller file, and a trigger on a
// collider event's object that drives it.
TEST(AnimationTriggerSceneTest, AuthoredInAFileItDrivesTheAnimatorsItNames) {
  RegisterSystemTypes();
  // Frames of 0.125 s divide the clip's 0.5 s and the 0.25 s cross-fade into whole steps, 4 and 2.
  TestHarness h(0.125f);
  const auto root = std::filesystem::temp_directory_path() / ("anim-trigger-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "cars");
  // "Mirror_L" is a path below the object that holds the Animator, here the car. Folding has no
  // "duration", while the way back has one of 0.25 s.
  std::ofstream(root / "cars" / "mirror.controller.json") << R"({
    "parameters": [ { "name": "IsActive", "type": "bool" } ],
    "clips": { "Folded": { "curves": [ { "path": "Mirror_L", "property": "localEulerAngles",
                                         "times": [0, 0.5], "values": [0,0,0, 0,60,0] } ] } },
    "layers": [ { "name": "Base", "states": [
      { "name": "Open", "transitions": [ { "to": "Folded", "conditions": [ { "parameter": "IsActive", "mode": "if" } ] } ] },
      { "name": "Folded", "clip": "Folded", "transitions": [
        { "to": "Open", "duration": 0.25, "conditions": [ { "parameter": "IsActive", "mode": "ifNot" } ] } ] } ] } ] })";
  // The trigger sits on the button but names component 2, the car's Animator, which shows that the
  // two need not share an object.
  std::ofstream(root / "cars" / "car.scene.json") << R"({ "objects": [
    { "id": 1, "name": "Car", "components": [
      { "id": 2, "type": "Animator", "fields": { "controller": "cars/mirror.controller.json" } } ] },
    { "id": 3, "name": "Mirror_L", "parent": 1 },
    { "id": 4, "name": "MirrorButton", "parent": 1, "components": [
      { "id": 5, "type": "AnimationTrigger",
        "fields": { "animators": [2], "isTrigger": false, "triggerPropertyName": "IsActive" } } ] } ] })";
  AssetStore store(root);
  // Has to come before Load, because the scene's "controller" field names a file that the store
  // must know how to read.
  RegisterAnimLoaders(store);
  std::string error;
  ASSERT_TRUE(SceneFile::Load(store, "cars/car.scene.json", h.scene(), error)) << error;
  auto* trigger = h.scene().FindObjectOfType<AnimationTrigger>();
  ASSERT_TRUE(trigger);
  ASSERT_EQ(trigger->animators.size(), 1u);
  Transform* mirror = h.scene().Find("Car/Mirror_L")->transform();
  h.Step();
  // Calls the method by its registered name with no arguments, as an authored event would, and not
  // through C++.
  ASSERT_TRUE(TypeRegistry::Get().InvokeOperation(trigger, "TriggerAnimation", {}));
  // One frame takes the transition and four more play 4 x 0.125 = 0.5 s, which reaches the last
  // key at 60 degrees.
  h.Step(5);  // taken, then 0.5 s of the fold
  EXPECT_NEAR(mirror->localEulerAngles().y, 60.f, 1e-3f);
  trigger->TriggerAnimation();
  // One frame to take the transition, then 2 x 0.125 = 0.25 s of blending. "Open" has no clip, so
  // the mirror ends at its own angle of 0.
  h.Step(3);  // back over a 0.25 s cross-fade
  EXPECT_NEAR(mirror->localEulerAngles().y, 0.f, 1e-3f);
  EXPECT_TRUE(h.log().Lines(LogLevel::Warning).empty());
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace showroom::test
