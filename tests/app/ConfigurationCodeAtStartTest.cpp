#include "app/ConfigurationCodeAtStart.h"

#include <gtest/gtest.h>

#include <map>

#include "app/ConfigurationCodeText.h"
#include "config/CarObject.h"
#include "config/IPartMaterialsProviter.h"
#include "config/PresetGroups.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "tests/app/MainSceneSession.h"

namespace showroom {
namespace {

using State = std::map<std::string, std::string>;

// The shipped main scene started with a configuration code, as `showroom --config CODE` starts
// it: the code is given to the scene's applier before the first frame. The codes are made from
// the scene's car package as shipped (its name, presets and defaults), in Europe.
class ConfigurationCodeAtStartTest : public MainSceneSession {
 protected:
  void SetUp() override {
    MainSceneSession::SetUp();
    prefs->SetString(AppController::REGION_KEY, "EU");
    LoadMainScene();
    applier = h.scene().FindObjectOfType<ConfigurationCodeAtStart>(true);
    ASSERT_NE(applier, nullptr);
    auto* app = h.scene().FindObjectOfType<AppController>(true);
    ASSERT_TRUE(app && app->carPrefab && app->carPrefab->Root());
    carName = app->carPrefab->Root()->name;
    package = app->carPrefab->Root()->GetComponent<CarObject>();
    ASSERT_NE(package, nullptr);
    for (auto& p : package->defaultConfigurationPresets)
      if (p) defaults[p->groupId] = p->partId;
    // One option per group that Europe offers and the car does not start with.
    for (const char* g : PresetGroups::ALL)
      for (auto& p : package->configurationPresets)
        if (p && p->groupId == g && p->IsPartAvailableInRegion("EU") && defaults[g] != p->partId) {
          picks[g] = p->partId;
          break;
        }
    ASSERT_GE(picks.size(), 2u) << "the car offers choices in at least two groups";
    for (const auto& [g, p] : picks)
      if (g != PresetGroups::CAR_EXTERIOR_COLOR) other = {g, p};
    ASSERT_FALSE(other.groupId.empty());
  }
  void Start(const std::string& code) {
    applier->code = code;
    h.Step(30);
    ASSERT_NE(Car(), nullptr);
  }
  static std::vector<ConfigurationCode::Entry> Entries(const State& s) {
    std::vector<ConfigurationCode::Entry> out;
    for (const auto& [g, p] : s) out.push_back({g, p});
    return out;
  }
  static State With(State s, const std::string& g, const std::string& p) {
    s[g] = p;
    return s;
  }
  State Active() {
    State out;
    for (const char* g : PresetGroups::ALL)
      if (BasicCarPreset* p = AppController::instance->GetCurrentConfigurationItem(g)) out[g] = p->partId;
    return out;
  }
  // Whether the first renderer of the exterior colour's first material group shows the active
  // colour's first material.
  bool PaintShown() {
    auto* car = Car()->GetComponent<CarObject>();
    BasicCarPreset* colour = car->GetCurrentConfigurationItem(PresetGroups::CAR_EXTERIOR_COLOR);
    auto* provider = dynamic_cast<IPartMaterialsProviter*>(colour);
    if (!provider || !provider->PartsMaterials() || provider->PartsMaterials()->empty()) return false;
    for (auto& category : car->configurationGroups) {
      if (category.groupId != PresetGroups::CAR_EXTERIOR_COLOR || category.materialGroupParts.empty()) continue;
      MeshRenderer* r = category.materialGroupParts[0].parts.empty() ? nullptr : category.materialGroupParts[0].parts[0].Get();
      if (!r || r->sharedMaterials().empty() || !r->sharedMaterials()[0]) return false;
      return r->sharedMaterials()[0]->color() == (*provider->PartsMaterials())[0]->color();
    }
    return false;
  }
  std::string Message() {
    SceneObject* panel = Find("Canvas/ConfigurationMessage");
    if (!panel || !panel->activeSelf()) return "(hidden)";
    return panel->transform()->Find("Text")->gameObject()->GetComponent<Text>()->text;
  }

  ConfigurationCodeAtStart* applier = nullptr;
  std::string carName;
  CarObject* package = nullptr;
  State defaults, picks;
  ConfigurationCode::Entry other;  // a pick outside the exterior colours
};

TEST_F(ConfigurationCodeAtStartTest, CodeMadeOnTheMainSceneStartsItAgainWithThatConfiguration) {
  State wanted = defaults;
  for (const auto& [g, p] : picks) wanted[g] = p;
  const std::string code = ConfigurationCode::Encode(carName, Entries(wanted));
  Start(code);
  EXPECT_TRUE(applier->Done());
  EXPECT_TRUE(applier->Outcome().accepted);
  EXPECT_TRUE(applier->Outcome().problems.empty()) << applier->Outcome().problems.front();
  EXPECT_EQ(Active(), wanted);
  EXPECT_TRUE(PaintShown());
  EXPECT_EQ(ConfigurationCodeText::CurrentCode(*AppController::instance), code);
  EXPECT_EQ(Message(), "(hidden)");
  const std::string n = std::to_string(wanted.size());
  EXPECT_TRUE(h.log().Contains(LogLevel::Info, "applied to " + carName + ": " + n + " of " + n + " options"));
  EXPECT_TRUE(h.log().Contains(LogLevel::Info, "Configuration code of " + carName + ": " + code));
}

// Codes the car cannot take in full: the line on screen and in the log names what was wrong,
// the groups concerned keep their defaults, the app runs on.
enum class Misfit { OfferedElsewhere, RemovedPreset, AnotherCar, Malformed };
std::string MisfitName(const ::testing::TestParamInfo<Misfit>& info) {
  static const char* const NAMES[] = {"OfferedElsewhere", "RemovedPreset", "AnotherCar", "Malformed"};
  return NAMES[int(info.param)];
}
class ConfigurationCodeMisfitTest : public ConfigurationCodeAtStartTest, public ::testing::WithParamInterface<Misfit> {};

TEST_P(ConfigurationCodeMisfitTest, ShowsWhyOnScreenAndKeepsDefaults) {
  // An option the car has but Europe does not get.
  ConfigurationCode::Entry elsewhere;
  for (const char* g : PresetGroups::ALL)
    for (auto& p : package->configurationPresets)
      if (elsewhere.groupId.empty() && p && p->groupId == g && g != other.groupId && !p->IsPartAvailableInRegion("EU"))
        elsewhere = {g, p->partId};
  ASSERT_FALSE(elsewhere.groupId.empty()) << "some option is limited to other regions";
  std::string code, message;
  State state = With(defaults, other.groupId, other.partId);
  switch (GetParam()) {
    case Misfit::OfferedElsewhere:
      code = ConfigurationCode::Encode(carName, {elsewhere, other});
      message = "group " + elsewhere.groupId + ": " + elsewhere.partId + " is not offered in region EU; its default is kept";
      break;
    case Misfit::RemovedPreset:
      code = ConfigurationCode::Encode(carName, {{elsewhere.groupId, "withdrawn_option"}, other});
      message = "group " + elsewhere.groupId + ": names an option this car does not have (removed from its package?); its default is kept";
      break;
    case Misfit::AnotherCar:
      code = ConfigurationCode::Encode(carName + "Roadster", {other});
      message = "is for another car, not " + carName + "; the default configuration is kept";
      state = defaults;
      break;
    case Misfit::Malformed:
      code = ConfigurationCode::Encode(carName, {other});
      code[2] = 'U';
      message = "refused: 'U' at place 3 is not a code character";
      state = defaults;
      break;
  }
  SCOPED_TRACE(code);
  Start(code);
  EXPECT_NE(Message().find(message), std::string::npos) << Message();
  EXPECT_TRUE(h.log().Contains(LogLevel::Warning, message));
  EXPECT_EQ(Active(), state);
  EXPECT_TRUE(PaintShown());
  // The message goes away by itself.
  h.Step(int(11.0f / DT));
  EXPECT_EQ(Message(), "(hidden)");
}
INSTANTIATE_TEST_SUITE_P(Codes, ConfigurationCodeMisfitTest,
                         ::testing::Values(Misfit::OfferedElsewhere, Misfit::RemovedPreset, Misfit::AnotherCar, Misfit::Malformed),
                         MisfitName);

// The car is made in a routine of the controller, after the frame's Update: the code is applied
// in that same frame, so no frame shows the car in its defaults first.
TEST_F(ConfigurationCodeAtStartTest, AppliedInTheFrameTheCarAppears) {
  applier->code = ConfigurationCode::Encode(carName, {other});
  ASSERT_TRUE(h.StepUntil([&] { return Car() != nullptr; }, 30));
  EXPECT_TRUE(applier->Done());
  EXPECT_EQ(Active(), With(defaults, other.groupId, other.partId));
}

TEST_F(ConfigurationCodeAtStartTest, WithoutACodeTheDefaultsStayAndTheirCodeIsLogged) {
  Start("");
  EXPECT_TRUE(applier->Done());
  EXPECT_FALSE(applier->IsEnabled());
  EXPECT_EQ(Active(), defaults);
  EXPECT_EQ(Message(), "(hidden)");
  EXPECT_TRUE(h.log().Lines(LogLevel::Warning).empty() || !h.log().Contains(LogLevel::Warning, "Configuration code"));
  EXPECT_TRUE(h.log().Contains(LogLevel::Info, "Configuration code of " + carName + ": " +
                                                   ConfigurationCode::Encode(carName, Entries(defaults))));
}

}  // namespace
}  // namespace showroom
