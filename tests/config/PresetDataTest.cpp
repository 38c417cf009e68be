#include <gtest/gtest.h>

#include "config/CarCustomPanelPreset.h"
#include "config/OuterCarPartsPreset.h"
#include "config/PresetGroups.h"
#include "config/RegisterConfigTypes.h"
#include "config/WheelPreset.h"
#include "engine/io/AssetStore.h"
#include "engine/render/Material.h"

namespace showroom {
namespace {

// The test car's presets as shipped: kinds, groups, regions and materials.
class PresetDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterConfigTypes();
    store.SetRoot(SHOWROOM_DATA_DIR);
  }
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
  for (Case c : {Case{"red", true, true, true}, Case{"blue", true, true, true}, Case{"green", true, false, true},
                 Case{"yellow", false, true, false}}) {
    SCOPED_TRACE(c.name);
    auto p = Load<OuterCarPartsPreset>(std::string("presets/testcar/exterior_") + c.name + ".asset.json");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->groupId, PresetGroups::CAR_EXTERIOR_COLOR);
    EXPECT_EQ(p->IsPartAvailableInRegion("EU"), c.inEU);
    EXPECT_EQ(p->IsPartAvailableInRegion("US"), c.inUS);
    EXPECT_EQ(p->IsPartAvailableInRegion("World"), c.inWorld);
    auto m = p->PartsMaterials();
    ASSERT_TRUE(m);
    ASSERT_EQ(m->size(), 1u);
    ASSERT_TRUE((*m)[0]);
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
  ASSERT_EQ(panel->partsMaterialsArray.size(), 4u) << "one list per exterior colour";
  const char* names[] = {"panel_red", "panel_blue", "panel_green", "panel_yellow"};
  for (size_t k = 0; k < 4; ++k) {
    ASSERT_EQ(panel->partsMaterialsArray[k].mList.size(), 1u);
    EXPECT_EQ(panel->partsMaterialsArray[k].mList[0]->path, std::string("materials/testcar/") + names[k] + ".asset.json");
  }
}

}  // namespace
}  // namespace showroom
