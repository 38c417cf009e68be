/*
 * Loads the test car's template from the data directory and checks the presets that the menu shows
 * as options. SetUp repeats the load for each test and reads the CarObject straight from the
 * template's root, so no scene is needed.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/RegisterSystemTypes.h"
#include "config/BasicCarPreset.h"
#include "config/CarObject.h"
#include "config/PresetGroups.h"
#include "engine/anim/RegisterAnimTypes.h"
#include "engine/audio/AudioLoaders.h"
#include "engine/core/Log.h"
#include "engine/io/AssetStore.h"
#include "engine/io/Template.h"
#include "engine/render/RenderLoaders.h"
#include "engine/render/Sprite.h"

namespace showroom::test {
namespace {

// What the menu needs from the shipped test car: a picture for every option, and the interior
// trims with one limited to a region and one depending on another option.
class MenuPresetsDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterSystemTypes();
    store.SetRoot(SHOWROOM_DATA_DIR);
    // The loaders are registered before the load, because the template refers to other assets,
    // such as the preset sprites.
    RegisterRenderLoaders(store);
    RegisterAudioLoaders(store);
    RegisterAnimLoaders(store);
    std::string error;
    car = store.Load<Template>("cars/testcar/testcar.template.json", error);
    ASSERT_TRUE(car) << error;
    // Points into the template, so it is valid only as long as `car` is held.
    config = car->Root()->GetComponent<CarObject>();
    ASSERT_NE(config, nullptr);
  }
  // Returns the first preset with this id, skipping empty references, or null when there is none.
  BasicCarPreset* Find(const std::string& partId) {
    for (auto& p : config->configurationPresets)
      if (p && p->partId == partId) return p.Get();
    return nullptr;
  }

  AssetStore store;
  // Constructed with the fixture, before SetUp runs, so errors logged while the car loads are
  // captured too.
  LogCapture log;
  std::shared_ptr<Template> car;
  CarObject* config = nullptr;
};

TEST_F(MenuPresetsDataTest, EveryOptionHasAPictureAndTheCarLoadsCleanly) {
  // Without this check an empty list would pass the loop below unnoticed.
  ASSERT_FALSE(config->configurationPresets.empty());
  for (auto& p : config->configurationPresets) {
    ASSERT_TRUE(p);
    ASSERT_TRUE(p->partSprite) << p->partId << " has no sprite";
    EXPECT_GT(p->partSprite->NativeSize().x, 0.f) << p->partId;
  }
  EXPECT_TRUE(log.Lines(LogLevel::Error).empty()) << ::testing::PrintToString(log.Lines(LogLevel::Error));
}

TEST_F(MenuPresetsDataTest, TheInteriorGroupHasItsCategoryAndThreeTrims) {
  std::set<std::string> groups;
  for (auto& g : config->configurationGroups) groups.insert(g.groupId);
  for (const char* g : {PresetGroups::CAR_EXTERIOR_COLOR, PresetGroups::WHEELS, PresetGroups::PANEL_COLOR,
                        PresetGroups::CAR_INTERIOR})
    EXPECT_TRUE(groups.count(g)) << g;
  std::vector<std::string> trims;
  for (BasicCarPreset* p : config->GetCarPartsPreset(PresetGroups::CAR_INTERIOR)) trims.push_back(p->partId);
  // Comparing whole vectors fixes the order and the number of the trims as well as their ids.
  EXPECT_EQ(trims, (std::vector<std::string>{"interior_black", "interior_beige", "interior_red"}));
}

TEST_F(MenuPresetsDataTest, OneTrimIsForEuropeOnlyAndOneNeedsTheSportWheels) {
  BasicCarPreset* beige = Find("interior_beige");
  BasicCarPreset* red = Find("interior_red");
  BasicCarPreset* black = Find("interior_black");
  ASSERT_TRUE(beige && red && black);
  EXPECT_TRUE(beige->IsPartAvailableInRegion("EU"));
  // An empty region does not count as a match for a limited part, whereas the unrestricted black
  // trim below accepts it.
  EXPECT_FALSE(beige->IsPartAvailableInRegion(""));
  EXPECT_FALSE(beige->IsPartAvailableInRegion("US"));
  EXPECT_TRUE(black->IsPartAvailableInRegion(""));
  // The argument lists part ids. Both calls contain "exterior_red", so the change from "sport" to
  // "classic" alone decides the result.
  EXPECT_TRUE(red->IsPartAvailable({"exterior_red", "sport"}));
  EXPECT_FALSE(red->IsPartAvailable({"exterior_red", "classic"}));
  EXPECT_TRUE(black->IsPartAvailable({"classic"}));
}

}  // namespace
}  // namespace showroom::test
