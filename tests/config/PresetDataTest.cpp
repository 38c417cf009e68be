/*
 * Checks car presets in two ways: against the shipped data under SHOWROOM_DATA_DIR, and against
 * small files written to a temporary directory. The fixture registers the config types, roots its
 * store at the data and loads through one typed helper, so a failed load shows the store's error
 * text. The table test builds a new store and log capture for each row instead, and compares the
 * error and the warnings with the JSON place the row names. Both register the types before they
 * load anything.
 */
#include <gtest/gtest.h>

#include "config/CarCustomPanelPreset.h"
#include "config/OuterCarPartsPreset.h"
#include "config/PresetGroups.h"
#include "config/RegisterConfigTypes.h"
#include "config/WheelPreset.h"
#include "engine/core/Log.h"
#include "engine/io/AssetStore.h"
#include "engine/render/Material.h"
#include "engine/render/RenderLoaders.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace showroom {
namespace {

// The test car's presets as shipped: kinds, groups, regions and materials.
class PresetDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterConfigTypes();
    store.SetRoot(SHOWROOM_DATA_DIR);
    RegisterRenderLoaders(store);  // the presets' menu pictures are sprites over PNG files
  }
  // Returns null after a failed load, because EXPECT records the failure and carries on. Callers
  // therefore assert on the result before they dereference it.
  template <typename T> std::shared_ptr<T> Load(const std::string& path) {
    std::string error;
    auto p = store.Load<T>(path, error);
    EXPECT_TRUE(p) << error;
    return p;
  }
  AssetStore store;
};

TEST_F(PresetDataTest, ExteriorColoursCarryOneBakedPaintEach) {
  struct Case {
    const char* name;
    bool inEU, inUS, inWorld;
  };
  // The rows differ by region so that both answers are checked: green is left out of the US, while
  // yellow is offered there and nowhere else in the table.
  for (Case c : {Case{"red", true, true, true}, Case{"blue", true, true, true}, Case{"green", true, false, true},
                 Case{"yellow", false, true, false}}) {
    SCOPED_TRACE(c.name);
    auto p = Load<OuterCarPartsPreset>(std::string("presets/testcar/exterior_") + c.name + ".asset.json");
    // ASSERT leaves the whole test, not just this pass, so the colours after a failed one are not
    // checked in that run.
    ASSERT_TRUE(p);
    EXPECT_EQ(p->groupId, PresetGroups::CAR_EXTERIOR_COLOR);
    EXPECT_EQ(p->IsPartAvailableInRegion("EU"), c.inEU);
    EXPECT_EQ(p->IsPartAvailableInRegion("US"), c.inUS);
    EXPECT_EQ(p->IsPartAvailableInRegion("World"), c.inWorld);
    auto m = p->PartsMaterials();
    // The list, its size and its first entry are asserted in this order because each check makes
    // the next access valid.
    ASSERT_TRUE(m);
    ASSERT_EQ(m->size(), 1u);
    ASSERT_TRUE((*m)[0]);
    // Material paths are relative to the store's root, so "red" must give
    // "materials/testcar/paint_red.asset.json".
    EXPECT_EQ((*m)[0]->path, std::string("materials/testcar/paint_") + c.name + ".asset.json");
    EXPECT_TRUE((*m)[0]->HasProperty("_LMLerp")) << "paints take the baked light";
  }
}

TEST_F(PresetDataTest, WheelsAndPanel) {
  auto sport = Load<WheelPreset>("presets/testcar/wheels_sport.asset.json");
  auto classic = Load<WheelPreset>("presets/testcar/wheels_classic.asset.json");
  ASSERT_TRUE(sport && classic);
  EXPECT_EQ(sport->partId, "sport");
  EXPECT_EQ(classic->partId, "classic");
  EXPECT_FALSE(classic->IsPartAvailableInRegion("World"));
  auto panel = Load<CarCustomPanelPreset>("presets/testcar/panel_colour.asset.json");
  ASSERT_TRUE(panel);
  // The loop below indexes 0 to 3, so the count has to be asserted before it runs.
  ASSERT_EQ(panel->partsMaterialsArray.size(), 4u) << "one list per exterior colour";
  // The order matters: entry k is compared with list k of the panel, so swapping two lists in the
  // asset fails here even if all four materials are present.
  const char* names[] = {"panel_red", "panel_blue", "panel_green", "panel_yellow"};
  for (size_t k = 0; k < 4; ++k) {
    ASSERT_EQ(panel->partsMaterialsArray[k].mList.size(), 1u);
    EXPECT_EQ(panel->partsMaterialsArray[k].mList[0]->path, std::string("materials/testcar/") + names[k] + ".asset.json");
  }
}

// Authored slips in preset files: refused with the file and place, or loaded with a warning
// naming them where the preset still works.
TEST(PresetFileChecks, GroupsAndMaterialListsAreChecked) {
  RegisterConfigTypes();
  // The process id in the name keeps test processes that run at the same time out of each other's
  // files.
  auto dir = std::filesystem::temp_directory_path() / ("showroom-preset-checks-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before a store reads it. The rows share this one material.
  std::ofstream(dir / "m.asset.json") << R"({ "type": "Material", "fields": { "shader": "Showroom/BakedLit" } })";
  struct Case {
    const char* name;
    const char* type;
    const char* fields;
    const char* errorAt;    // place of the load error, or null when it loads
    const char* warningAt;  // place of the one warning, or null for none
  };
  // A missing or empty group, a null material and a panel without lists stop the load; the other
  // slips load with one warning. In "blank_region", "EU; US" warns because the piece after the
  // semicolon is " US" with its blank. An empty region list warns too, yet the trailing semicolon
  // of "EU;" in the last row does not.
  const Case cases[] = {
      {"no_group", "OuterCarPartsPreset", R"("partsMaterials": ["m.asset.json"])", "/fields/groupId", nullptr},
      {"empty_group", "OuterCarPartsPreset", R"("groupId": "", "partsMaterials": ["m.asset.json"])", "/fields/groupId", nullptr},
      {"unknown_group", "OuterCarPartsPreset", R"("groupId": "CAR_EXTERIOR_COLOUR", "partsMaterials": ["m.asset.json"])", nullptr, "/fields/groupId"},
      {"lowercase_group", "WheelPreset", R"("groupId": "wheels")", nullptr, "/fields/groupId"},
      {"empty_materials", "InnerCarPartsPreset", R"("groupId": "CAR_INTERIOR", "partsMaterials": [])", nullptr, "/fields/partsMaterials"},
      {"no_materials", "OuterCarPartsPreset", R"("groupId": "CAR_EXTERIOR_COLOR")", nullptr, "/fields/partsMaterials"},
      {"null_material", "OuterCarPartsPreset", R"("groupId": "CAR_EXTERIOR_COLOR", "partsMaterials": ["m.asset.json", null])", "/fields/partsMaterials/1", nullptr},
      {"panel_no_lists", "CarCustomPanelPreset", R"("groupId": "PANEL_COLOR")", "/fields/partsMaterialsArray", nullptr},
      {"panel_empty_lists", "CarCustomPanelPreset", R"("groupId": "PANEL_COLOR", "partsMaterialsArray": [])", "/fields/partsMaterialsArray", nullptr},
      {"panel_empty_list", "CarCustomPanelPreset", R"("groupId": "PANEL_COLOR", "partsMaterialsArray": [{ "mList": ["m.asset.json"] }, { "mList": [] }])", nullptr, "/fields/partsMaterialsArray/1/mList"},
      {"panel_null", "CarCustomPanelPreset", R"("groupId": "PANEL_COLOR", "partsMaterialsArray": [{ "mList": ["m.asset.json", null] }])", "/fields/partsMaterialsArray/0/mList/1", nullptr},
      {"good_colour", "OuterCarPartsPreset", R"("groupId": "CAR_EXTERIOR_COLOR", "partsMaterials": ["m.asset.json"])", nullptr, nullptr},
      {"good_wheels", "WheelPreset", R"("groupId": "WHEELS")", nullptr, nullptr},
      {"blank_region", "WheelPreset", R"("groupId": "WHEELS", "availableRegions": "EU; US")", nullptr, "/fields/availableRegions"},
      {"no_regions", "WheelPreset", R"("groupId": "WHEELS", "availableRegions": "")", nullptr, "/fields/availableRegions"},
      {"blank_dependency", "WheelPreset", R"("groupId": "WHEELS", "partDependencies": "sport ;classic")", nullptr, "/fields/partDependencies"},
      {"regions_and_unset", "WheelPreset", R"("groupId": "WHEELS", "availableRegions": "EU;", "partDependencies": "sport;classic")", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = std::string(c.name) + ".asset.json";
    // Wraps the row's fields in a whole asset. For "good_wheels" the text is { "type":
    // "WheelPreset", "fields": { "groupId": "WHEELS" } }.
    std::ofstream(dir / file) << "{ \"type\": \"" << c.type << "\", \"fields\": { " << c.fields << " } }";
    // A new store for each row means that nothing loaded for an earlier row can affect this one.
    AssetStore store;
    store.SetRoot(dir);
    // The capture has to exist before the load, since the warnings checked below are logged during
    // it.
    LogCapture log;
    std::string error;
    // Loading through the base class lets one call serve every row, while the file's "type" names
    // the concrete preset.
    auto preset = store.Load<BasicCarPreset>(file, error);
    if (c.errorAt) {
      EXPECT_FALSE(preset);
      EXPECT_NE(error.find(file), std::string::npos) << error;
      // For "no_group" the text looked for is "at /fields/groupId: expected", so the place and the
      // start of the reason are both pinned.
      EXPECT_NE(error.find(std::string("at ") + c.errorAt + ": expected"), std::string::npos) << error;
    } else {
      EXPECT_TRUE(preset) << error;
    }
    // Warnings are checked for refused files too: their rows have a null warningAt, so a failed
    // load must not also log a warning.
    auto warnings = log.Lines(LogLevel::Warning);
    if (c.warningAt) {
      ASSERT_EQ(warnings.size(), 1u);
      EXPECT_NE(warnings[0].find(file + ": at " + c.warningAt + ": expected"), std::string::npos) << warnings[0];
    } else {
      EXPECT_TRUE(warnings.empty()) << (warnings.empty() ? "" : warnings[0]);
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace showroom
