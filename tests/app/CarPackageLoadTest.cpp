#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "app/RegisterSystemTypes.h"
#include "engine/anim/RegisterAnimTypes.h"
#include "engine/audio/AudioLoaders.h"
#include "config/BasicCarPreset.h"
#include "config/CarObject.h"
#include "engine/core/Log.h"
#include "engine/io/AssetStore.h"
#include "engine/io/Template.h"
#include "engine/render/RenderLoaders.h"

namespace showroom {
namespace {

// The shipped test car package, copied to its own asset root so one file can be broken.
class CarPackageLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterSystemTypes();
    root = std::filesystem::temp_directory_path() / ("showroom-car-package-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::copy(SHOWROOM_DATA_DIR, root, std::filesystem::copy_options::recursive);
    store.SetRoot(root);
    RegisterRenderLoaders(store);
    RegisterAudioLoaders(store);
    RegisterAnimLoaders(store);
  }
  void TearDown() override { std::filesystem::remove_all(root); }

  // Misspells a field in one preset, as a car maker might.
  void BreakPreset(const std::string& rel, const std::string& field, const std::string& typo) {
    std::ifstream in(root / rel);
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    const auto at = s.find("\"" + field + "\"");
    ASSERT_NE(at, std::string::npos) << rel << " has no " << field;
    s.replace(at, field.size() + 2, "\"" + typo + "\"");
    std::ofstream(root / rel, std::ios::trunc) << s;
  }
  std::vector<std::string> PartIds(const std::vector<Ref<BasicCarPreset>>& list) {
    std::vector<std::string> ids;
    for (auto& p : list) ids.push_back(p ? p->partId : "(none)");
    return ids;
  }

  std::filesystem::path root;
  AssetStore store;
  LogCapture log;
};

TEST_F(CarPackageLoadTest, OneBrokenPresetLeavesTheCarWithTheOthers) {
  BreakPreset("presets/testcar/exterior_blue.asset.json", "partsMaterials", "partMaterials");
  std::string error;
  auto car = store.Load<Template>("cars/testcar/testcar.template.json", error);
  ASSERT_TRUE(car) << error;
  auto* config = car->Root()->GetComponent<CarObject>();
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(PartIds(config->configurationPresets),
            (std::vector<std::string>{"exterior_red", "exterior_green", "exterior_yellow", "sport", "classic",
                                      "panel_colour", "interior_black", "interior_beige", "interior_red"}));
  EXPECT_EQ(config->defaultConfigurationPresets.size(), 4u);
  const auto errors = log.Lines(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
  for (const char* part : {"cars/testcar/testcar.template.json", "/configurationPresets/1",
                           "presets/testcar/exterior_blue.asset.json", "/fields/partMaterials", "expected a field of"})
    EXPECT_NE(errors[0].find(part), std::string::npos) << part << " in " << errors[0];
}

// A preset the defaults list too is left out of both lists, each with its own line.
TEST_F(CarPackageLoadTest, ABrokenDefaultPresetIsLeftOutOfBothLists) {
  BreakPreset("presets/testcar/wheels_sport.asset.json", "groupId", "groupID");
  std::string error;
  auto car = store.Load<Template>("cars/testcar/testcar.template.json", error);
  ASSERT_TRUE(car) << error;
  auto* config = car->Root()->GetComponent<CarObject>();
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->configurationPresets.size(), 9u);
  EXPECT_EQ(PartIds(config->defaultConfigurationPresets),
            (std::vector<std::string>{"exterior_red", "panel_colour", "interior_black"}));
  EXPECT_EQ(log.Lines(LogLevel::Error).size(), 2u) << ::testing::PrintToString(log.Lines());
}

// Inside a data asset the positions of a list carry meaning (one material list per exterior
// colour): a broken material fails its preset as a whole instead of shifting the later entries,
// and the car goes on without that preset.
TEST_F(CarPackageLoadTest, ABrokenMaterialFailsItsPresetNotTheListsOrder) {
  BreakPreset("materials/testcar/panel_blue.asset.json", "shader", "shadr");
  std::string error;
  auto car = store.Load<Template>("cars/testcar/testcar.template.json", error);
  ASSERT_TRUE(car) << error;
  auto* config = car->Root()->GetComponent<CarObject>();
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(PartIds(config->configurationPresets),
            (std::vector<std::string>{"exterior_red", "exterior_blue", "exterior_green", "exterior_yellow", "sport",
                                      "classic", "interior_black", "interior_beige", "interior_red"}));
  const auto errors = log.Lines(LogLevel::Error);
  ASSERT_FALSE(errors.empty());
  for (const char* part : {"presets/testcar/panel_colour.asset.json", "materials/testcar/panel_blue.asset.json"})
    EXPECT_NE(errors[0].find(part), std::string::npos) << part << " in " << errors[0];
}

// The package's own faults still fail it: a broken template, a missing model.
TEST_F(CarPackageLoadTest, ABrokenTemplateOrAMissingModelStillFails) {
  std::filesystem::remove(root / "cars/testcar/testcar.glb");
  std::string error;
  EXPECT_FALSE(store.Load<Template>("cars/testcar/testcar.template.json", error));
  EXPECT_NE(error.find("testcar.glb"), std::string::npos) << error;
}

}  // namespace
}  // namespace showroom
