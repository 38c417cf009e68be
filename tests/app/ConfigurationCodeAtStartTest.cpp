#include "app/ConfigurationCodeAtStart.h"

#include <gtest/gtest.h>

#include "app/ConfigurationCodeText.h"
#include "config/PresetGroups.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "tests/app/MainSceneSession.h"

namespace showroom {
namespace {

// The shipped main scene started with a configuration code, as `showroom --config CODE` starts
// it: the code is given to the scene's applier before the first frame.
class ConfigurationCodeAtStartTest : public MainSceneSession {
 protected:
  void Start(const std::string& code, const std::string& region) {
    if (!region.empty()) prefs->SetString(AppController::REGION_KEY, region);
    LoadMainScene();
    applier = h.scene().FindObjectOfType<ConfigurationCodeAtStart>(true);
    ASSERT_NE(applier, nullptr);
    applier->code = code;
    h.Step(30);
    ASSERT_NE(Car(), nullptr);
  }
  std::string Active(const char* group) {
    BasicCarPreset* p = AppController::instance->GetCurrentConfigurationItem(group);
    return p ? p->partId : "(none)";
  }
  // The body's paint, told by its colour against the shipped paints.
  std::string BodyPaint() {
    Transform* body = Car()->transform()->Find("Body");
    if (!body) return "(no body)";
    Material* m = body->gameObject()->GetComponent<MeshRenderer>()->sharedMaterials()[0].Get();
    for (const char* colour : {"red", "blue", "green", "yellow"}) {
      std::string error;
      auto paint = AssetStore::Get().Load<Material>(std::string("materials/testcar/paint_") + colour + ".asset.json", error);
      if (paint && m && paint->GetColor("_Color") == m->GetColor("_Color")) return colour;
    }
    return "(other)";
  }
  std::string Message() {
    SceneObject* panel = Find("Canvas/ConfigurationMessage");
    if (!panel || !panel->activeSelf()) return "(hidden)";
    return panel->transform()->Find("Text")->gameObject()->GetComponent<Text>()->text;
  }
  ConfigurationCodeAtStart* applier = nullptr;
};

TEST_F(ConfigurationCodeAtStartTest, CodeMadeOnTheMainSceneStartsItAgainWithThatConfiguration) {
  const std::string code = ConfigurationCode::Encode(
      "TestCar", {{"CAR_EXTERIOR_COLOR", "exterior_green"}, {"WHEELS", "classic"}, {"CAR_INTERIOR", "interior_beige"},
                  {"PANEL_COLOR", "panel_colour"}});
  Start(code, "EU");
  EXPECT_TRUE(applier->Done());
  EXPECT_TRUE(applier->Outcome().accepted);
  EXPECT_TRUE(applier->Outcome().problems.empty());
  EXPECT_EQ(Active(PresetGroups::CAR_EXTERIOR_COLOR), "exterior_green");
  EXPECT_EQ(Active(PresetGroups::WHEELS), "classic");
  EXPECT_EQ(Active(PresetGroups::CAR_INTERIOR), "interior_beige");
  EXPECT_EQ(BodyPaint(), "green");
  // The classic wheels are the ones switched on.
  ASSERT_NE(Car()->transform()->Find("Wheels_Classic"), nullptr);
  EXPECT_TRUE(Car()->transform()->Find("Wheels_Classic")->gameObject()->activeSelf());
  EXPECT_FALSE(Car()->transform()->Find("Wheels_Sport")->gameObject()->activeSelf());
  EXPECT_EQ(ConfigurationCodeText::CurrentCode(*AppController::instance), code);
  EXPECT_EQ(Message(), "(hidden)");
  EXPECT_TRUE(h.log().Contains(LogLevel::Info, "applied to TestCar: 4 of 4 options"));
}

// Codes the car cannot take in full: the line on screen and in the log names what was wrong,
// the groups concerned keep their defaults, the app runs on.
struct MisfitCase {
  const char* what;
  std::string code;
  std::string message;
  const char* colour;
  const char* wheels;
};
void PrintTo(const MisfitCase& c, std::ostream* os) { *os << c.what << " " << c.code; }
std::vector<MisfitCase> MisfitCases() {
  return {
      {"OfferedElsewhere", ConfigurationCode::Encode("TestCar", {{"CAR_EXTERIOR_COLOR", "exterior_yellow"}, {"WHEELS", "classic"}}),
       "group CAR_EXTERIOR_COLOR: exterior_yellow is not offered in region EU; its default is kept", "exterior_red", "classic"},
      {"RemovedPreset", ConfigurationCode::Encode("TestCar", {{"CAR_INTERIOR", "interior_tartan"}, {"WHEELS", "classic"}}),
       "group CAR_INTERIOR: names an option this car does not have (removed from its package?); its default is kept",
       "exterior_red", "classic"},
      {"AnotherCar", ConfigurationCode::Encode("Roadster", {{"CAR_EXTERIOR_COLOR", "exterior_blue"}}),
       "is for another car, not TestCar; the default configuration is kept", "exterior_red", "sport"},
      {"Malformed", "1C70-FYH9-FZTK-0U", "refused: 'U' at place 17 is not a code character", "exterior_red", "sport"},
  };
}
class ConfigurationCodeMisfitTest : public ConfigurationCodeAtStartTest, public ::testing::WithParamInterface<MisfitCase> {};

TEST_P(ConfigurationCodeMisfitTest, ShowsWhyOnScreenAndKeepsDefaults) {
  const MisfitCase& c = GetParam();
  Start(c.code, "EU");
  EXPECT_NE(Message().find(c.message), std::string::npos) << Message();
  EXPECT_TRUE(h.log().Contains(LogLevel::Warning, c.message));
  EXPECT_EQ(Active(PresetGroups::CAR_EXTERIOR_COLOR), c.colour);
  EXPECT_EQ(Active(PresetGroups::WHEELS), c.wheels);
  EXPECT_EQ(Active(PresetGroups::CAR_INTERIOR), "interior_black");
  EXPECT_EQ(BodyPaint(), "red");
  // The message goes away by itself.
  h.Step(int(11.0f / DT));
  EXPECT_EQ(Message(), "(hidden)");
}
INSTANTIATE_TEST_SUITE_P(Codes, ConfigurationCodeMisfitTest, ::testing::ValuesIn(MisfitCases()),
                         [](const auto& info) { return std::string(info.param.what); });

// The car is made in a routine of the controller, after the frame's Update: the code is applied
// in that same frame, so no frame shows the car in its defaults first.
TEST_F(ConfigurationCodeAtStartTest, AppliedInTheFrameTheCarAppears) {
  prefs->SetString(AppController::REGION_KEY, "EU");
  LoadMainScene();
  applier = h.scene().FindObjectOfType<ConfigurationCodeAtStart>(true);
  ASSERT_NE(applier, nullptr);
  applier->code = ConfigurationCode::Encode("TestCar", {{"CAR_EXTERIOR_COLOR", "exterior_blue"}});
  ASSERT_TRUE(h.StepUntil([&] { return Car() != nullptr; }, 30));
  EXPECT_TRUE(applier->Done());
  EXPECT_EQ(Active(PresetGroups::CAR_EXTERIOR_COLOR), "exterior_blue");
  EXPECT_EQ(BodyPaint(), "blue");
}

TEST_F(ConfigurationCodeAtStartTest, WithoutACodeNothingIsAppliedOrShown) {
  Start("", "EU");
  EXPECT_TRUE(applier->Done());
  EXPECT_FALSE(applier->IsEnabled());
  EXPECT_EQ(Active(PresetGroups::CAR_EXTERIOR_COLOR), "exterior_red");
  EXPECT_EQ(Message(), "(hidden)");
  EXPECT_FALSE(h.log().Contains("Configuration code"));
}

}  // namespace
}  // namespace showroom
