/*
 * Checks the data of one shipped car, not the code that uses it. SetUp loads the car's template
 * through an asset store and takes the CarObject from its root; no scene is built. The tests then
 * read its presets, categories and defaults and compare them with each other: pictures and ids,
 * preset kinds per group, paint finishes, panel lists per exterior colour, defaults, and
 * dependencies or regions. A failure therefore usually points at a data file, and the messages
 * name the part id concerned.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/RegisterSystemTypes.h"
#include "config/BasicCarPreset.h"
#include "config/CarCustomPanelPreset.h"
#include "config/CarObject.h"
#include "config/CarPartsPreset.h"
#include "config/PresetGroups.h"
#include "config/WheelPreset.h"
#include "engine/anim/RegisterAnimTypes.h"
#include "engine/audio/AudioLoaders.h"
#include "engine/core/Log.h"
#include "engine/io/AssetStore.h"
#include "engine/io/Template.h"
#include "engine/render/Material.h"
#include "engine/render/RenderLoaders.h"
#include "engine/render/Sprite.h"

namespace showroom::test {
namespace {

// The product car's options as the asset store loads them from the shipped package: what the
// menu, the panel preset and the defaults rely on.
class AureliaPresetsTest : public ::testing::Test {
 protected:
  // Done here and not in a constructor because the ASSERT macros return from the function, which a
  // constructor does not allow. A fatal failure here also keeps the test body from running with a
  // null config.
  void SetUp() override {
    RegisterSystemTypes();
    store.SetRoot(SHOWROOM_DATA_DIR);
    RegisterRenderLoaders(store);
    RegisterAudioLoaders(store);
    RegisterAnimLoaders(store);
    std::string error;
    car = store.Load<Template>("cars/aurelia/aurelia.template.json", error);
    ASSERT_TRUE(car) << error;
    // Points into the template, so it is valid only while car holds that template.
    config = car->Root()->GetComponent<CarObject>();
    ASSERT_NE(config, nullptr);
  }

  std::vector<BasicCarPreset*> Group(const char* group) const { return config->GetCarPartsPreset(group); }
  // Material groups of the car's category for `group` (0 for a switching-only group).
  size_t MaterialGroups(const std::string& group) const {
    // The first category with this id decides. A group with no category at all also gives 0, the
    // same answer as one that only switches objects.
    for (auto& c : config->configurationGroups)
      if (c.groupId == group) return c.materialGroupParts.size();
    return 0;
  }
  // Empty slots are skipped here; the first test is the one that reports them.
  std::set<std::string> PartIds() const {
    std::set<std::string> ids;
    for (auto& p : config->configurationPresets)
      if (p) ids.insert(p->partId);
    return ids;
  }

  AssetStore store;
  // Built before SetUp runs, so messages logged while the car loads are captured too.
  LogCapture log;
  // Declared after the store and therefore destroyed before it.
  std::shared_ptr<Template> car;
  CarObject* config = nullptr;
};

// Looks at every preset slot, then at the errors and warnings logged during loading. Log lines are
// matched by directory name, so complaints about other assets do not fail this test.
TEST_F(AureliaPresetsTest, EveryPresetLoadsWithItsPictureAndNoComplaint) {
  ASSERT_FALSE(config->configurationPresets.empty());
  std::set<std::string> seen;
  for (auto& p : config->configurationPresets) {
    ASSERT_TRUE(p) << "an empty preset slot";
    // insert reports false in its second value when the id is already in the set, which is how a
    // repeated id shows up.
    EXPECT_TRUE(seen.insert(p->partId).second) << "part id used twice: " << p->partId;
    ASSERT_TRUE(p->partSprite) << p->partId << " has no picture";
    EXPECT_GT(p->partSprite->NativeSize().x, 0.f) << p->partId;
  }
  // The options' own files: presets, their materials and pictures.
  for (LogLevel level : {LogLevel::Error, LogLevel::Warning})
    for (auto& line : log.Lines(level))
      for (const char* dir : {"presets/aurelia", "materials/aurelia", "ui/aurelia"})
        EXPECT_EQ(line.find(dir), std::string::npos) << line;
}

TEST_F(AureliaPresetsTest, EveryMenuGroupHasOptionsOfAKindThatFitsItsCategory) {
  // Every group in PresetGroups::ALL needs an entry: at() throws for a missing one, so a newly
  // added group fails here until it gets a minimum.
  const std::map<std::string, size_t> minimum = {
      {PresetGroups::CAR_EXTERIOR_COLOR, 6}, {PresetGroups::WHEELS, 3},         {PresetGroups::CAR_INTERIOR, 3},
      {PresetGroups::PANEL_COLOR, 1},        {PresetGroups::SAFETY_BELT_COLOR, 3}, {PresetGroups::SPEED_COLOR, 3},
      {PresetGroups::STITCHES_COLOR, 3},     {PresetGroups::CAR_ROOF_COLOR, 3}};
  for (const char* group : PresetGroups::ALL) {
    auto presets = Group(group);
    EXPECT_GE(presets.size(), minimum.at(group)) << group;
    const size_t groups = MaterialGroups(group);
    for (BasicCarPreset* p : presets) {
      if (std::string(group) == PresetGroups::WHEELS) {
        EXPECT_NE(dynamic_cast<WheelPreset*>(p), nullptr) << p->partId;
        // Wheels are exchanged by switching objects on and off, so their category must hold no
        // material groups.
        EXPECT_EQ(groups, 0u);
      } else if (std::string(group) == PresetGroups::PANEL_COLOR) {
        // Panel presets carry a list per exterior colour instead of a single one; their sizes are
        // checked in a test of their own.
        EXPECT_NE(dynamic_cast<CarCustomPanelPreset*>(p), nullptr) << p->partId;
      } else {
        // One material per material group: the interior's trim and upholstery, one elsewhere.
        auto* parts = dynamic_cast<CarPartsPreset*>(p);
        ASSERT_NE(parts, nullptr) << p->partId;
        // A preset with fewer or more materials than groups would not pair up with the category.
        // For the interior that means two materials.
        EXPECT_EQ(parts->partsMaterials.size(), groups) << p->partId;
        EXPECT_GE(groups, 1u) << group;
      }
    }
  }
  EXPECT_EQ(MaterialGroups(PresetGroups::CAR_INTERIOR), 2u);
}

TEST_F(AureliaPresetsTest, TheExteriorColoursAreSolidMetallicAndMatte) {
  int solid = 0, metallic = 0, matte = 0;
  for (BasicCarPreset* p : Group(PresetGroups::CAR_EXTERIOR_COLOR)) {
    auto* parts = dynamic_cast<CarPartsPreset*>(p);
    // Guards the dereference below: a wrong preset kind, a wrong count or an empty material stops
    // the test here.
    ASSERT_TRUE(parts && parts->partsMaterials.size() == 1 && parts->partsMaterials[0]) << p->partId;
    const Material& m = *parts->partsMaterials[0];
    const float metal = m.GetFloat("_Metallic"), rough = m.GetFloat("_Roughness");
    // Matte is decided first and by roughness alone, so metallic 0.9 with roughness 0.8 counts as
    // matte. The ranges leave gaps on purpose to catch unclear paints: roughness 0.5 fits no kind
    // and fails, as does metallic 0.4 with roughness 0.3.
    if (rough >= 0.75f) ++matte;
    else if (metal >= 0.7f && rough <= 0.4f) ++metallic;
    else if (metal <= 0.1f && rough <= 0.4f) ++solid;
    else ADD_FAILURE() << p->partId << ": neither solid, metallic nor matte (" << metal << ", " << rough << ")";
  }
  EXPECT_GE(solid, 1);
  EXPECT_GE(metallic, 1);
  EXPECT_GE(matte, 1);
}

TEST_F(AureliaPresetsTest, EveryPanelPresetHasOneCompleteListPerExteriorColour) {
  // A panel preset's list k belongs to the k-th exterior colour, so six colours need six lists in
  // each panel preset. Adding a colour means adding a list to all of them.
  const size_t colours = Group(PresetGroups::CAR_EXTERIOR_COLOR).size();
  const size_t slots = MaterialGroups(PresetGroups::PANEL_COLOR);
  // Only entry 0 of each list is looked at below, which is complete just as long as the panel has
  // a single material group.
  ASSERT_EQ(slots, 1u);
  for (BasicCarPreset* p : Group(PresetGroups::PANEL_COLOR)) {
    auto* panel = dynamic_cast<CarCustomPanelPreset*>(p);
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->partsMaterialsArray.size(), colours) << p->partId;
    for (size_t k = 0; k < colours; ++k) {
      ASSERT_EQ(panel->partsMaterialsArray[k].mList.size(), slots) << p->partId << " list " << k;
      EXPECT_TRUE(panel->partsMaterialsArray[k].mList[0]) << p->partId << " list " << k;
    }
  }
}

TEST_F(AureliaPresetsTest, OneDefaultPerGroupOfferedEverywhereAndTheColourBeforeThePanel) {
  std::set<std::string> groups;
  // Positions in the default list, -1 while not found. A missing panel default also fails the
  // final comparison, since -1 is not above any valid colour position.
  int colourAt = -1, panelAt = -1;
  for (size_t i = 0; i < config->defaultConfigurationPresets.size(); ++i) {
    BasicCarPreset* p = config->defaultConfigurationPresets[i].Get();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(groups.insert(p->groupId).second) << "two defaults for " << p->groupId;
    EXPECT_EQ(p->availableRegions, "*") << p->partId;
    for (const char* region : {"", "EU", "US", "World"}) EXPECT_TRUE(p->IsPartAvailableInRegion(region)) << p->partId;
    // A default the car does not offer would never be applied.
    bool offered = false;
    // Compares the preset objects themselves, so another preset with the same part id would not
    // count as offered.
    for (auto& q : config->configurationPresets) offered = offered || q.Get() == p;
    EXPECT_TRUE(offered) << p->partId;
    if (p->groupId == PresetGroups::CAR_EXTERIOR_COLOR) colourAt = static_cast<int>(i);
    if (p->groupId == PresetGroups::PANEL_COLOR) panelAt = static_cast<int>(i);
  }
  // Repeats are reported above, so equal sizes mean one default for each menu group.
  EXPECT_EQ(groups.size(), PresetGroups::ALL.size());
  ASSERT_GE(colourAt, 0);
  // Defaults are applied in list order and the panel picks its materials by the active exterior
  // colour, so the colour has to come first.
  EXPECT_LT(colourAt, panelAt);
}

TEST_F(AureliaPresetsTest, DependenciesNameExistingPartsAndBothRulesShowInTheMenu) {
  const std::set<std::string> ids = PartIds();
  // Part ids of the defaults, the form in which IsPartAvailable takes the current selection.
  std::vector<std::string> defaults;
  for (auto& p : config->defaultConfigurationPresets) defaults.push_back(p->partId);

  int withDependencies = 0, unmetAtStart = 0;
  std::map<std::string, int> missingIn;  // region -> presets not offered there
  for (auto& p : config->configurationPresets) {
    if (!p->partDependencies.empty()) {
      ++withDependencies;
      // The dependencies are one string holding several part ids; each piece must match an id
      // exactly.
      for (auto& piece : SplitPresetList(p->partDependencies)) {
        EXPECT_TRUE(ids.count(piece)) << p->partId << " needs \"" << piece << "\", which no preset carries";
        EXPECT_NE(piece, p->partId) << p->partId << " needs itself";
      }
      if (!p->IsPartAvailable(defaults)) ++unmetAtStart;
    }
    for (const char* region : {"EU", "US", "World"})
      if (!p->IsPartAvailableInRegion(region)) ++missingIn[region];
  }
  EXPECT_GE(withDependencies, 2);
  // With the defaults on, some option is shown as needing another.
  EXPECT_GE(unmetAtStart, 1);
  // Reading a region that was never counted creates it with 0, so a region where everything is
  // offered fails here.
  for (const char* region : {"EU", "US", "World"}) EXPECT_GE(missingIn[region], 1) << region;
}

}  // namespace
}  // namespace showroom::test
