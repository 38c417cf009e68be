#include "app/ConfigurationCodeText.h"

#include <gtest/gtest.h>

#include <map>

#include "config/CarObject.h"
#include "config/ConfigurationCode.h"
#include "config/PresetGroups.h"
#include "engine/anim/Animator.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/Text.h"
#include "tests/app/MainSceneSession.h"

namespace showroom {
namespace {

// The line at the foot of the shipped menu (Europe stored): the car's share title and message
// and the code of what the car shows at each moment. What it should read is made from the car
// package's own name, texts and part ids.
class ConfigurationCodeTextTest : public MainSceneSession {
 protected:
  void SetUp() override {
    MainSceneSession::SetUp();
    prefs->SetString(AppController::REGION_KEY, "EU");
    Animator::InstallOn(&h.loop());
    LoadMainScene();
    line = Find("Canvas/MenuPanel/ShareLine/Text");
    ASSERT_NE(line, nullptr);
    auto* app = h.scene().FindObjectOfType<AppController>(true);
    ASSERT_TRUE(app && app->carPrefab && app->carPrefab->Root());
    carName = app->carPrefab->Root()->name;
    package = app->carPrefab->Root()->GetComponent<CarObject>();
    ASSERT_NE(package, nullptr);
    ASSERT_FALSE(package->GetShareTitle().empty());
    ASSERT_FALSE(package->GetShareMessage().empty());
    for (auto& p : package->defaultConfigurationPresets)
      if (p) state[p->groupId] = p->partId;
  }
  std::string Shown() { return line->GetComponent<Text>()->text; }
  std::string Expected() const {
    std::vector<ConfigurationCode::Entry> active;
    for (const auto& [g, p] : state) active.push_back({g, p});
    return package->GetShareTitle() + " - " + package->GetShareMessage() + "\nCode " +
           ConfigurationCode::Encode(carName, active);
  }
  void OpenMenu() {
    ScriptedInputSource script;
    script.Tap(h.framesStepped() + 1, {1220, 660});  // the menu button at the top right
    h.SetScript(std::move(script));
    h.Step(20);
    ASSERT_TRUE(line->activeInHierarchy());
  }

  SceneObject* line = nullptr;
  std::string carName;
  CarObject* package = nullptr;
  std::map<std::string, std::string> state;
};

// Every option Europe offers, chosen one after the other as the menu chooses them: the line
// reads the new code on the next frame.
TEST_F(ConfigurationCodeTextTest, FollowsEveryChange) {
  h.Step(30);
  OpenMenu();
  EXPECT_EQ(Shown(), Expected());
  AppController* app = AppController::instance.Get();
  int changes = 0;
  for (const char* g : PresetGroups::ALL)
    for (BasicCarPreset* p : app->GetCarPartsPreset(g)) {
      if (!p->IsPartAvailableInRegion("EU") || app->IsPresetActive(p)) continue;
      SCOPED_TRACE(p->partId);
      app->ActivatePreset(p);
      state[g] = p->partId;
      h.Step(1);
      EXPECT_EQ(Shown(), Expected());
      ++changes;
    }
  EXPECT_GE(changes, 3);
}

// Only the current car counts: without one the line is empty.
TEST_F(ConfigurationCodeTextTest, EmptyWithoutACar) {
  h.Step(30);
  OpenMenu();
  AppController* app = AppController::instance.Get();
  EXPECT_EQ(ConfigurationCodeText::CurrentCode(*app), ConfigurationCode::Encode(carName, [&] {
              std::vector<ConfigurationCode::Entry> e;
              for (const auto& [g, p] : state) e.push_back({g, p});
              return e;
            }()));
  app->DisablePlaceable();
  h.Step(2);
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(ConfigurationCodeText::CurrentCode(*app), "");
  EXPECT_EQ(ConfigurationCodeText::ShareLine(*app), "");
}

}  // namespace
}  // namespace showroom
