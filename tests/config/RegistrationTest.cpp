/*
 * Checks which names type registration exposes, and which values an object has when its file
 * leaves them out. The first test looks up types in the registry, then their fields, methods and
 * one routine by text. The second writes a preset and a template to a temporary directory, loads
 * both through a store and instantiates the template in the harness scene. Because these lookups
 * go by string, renaming a registered member can break data files while the C++ still compiles.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/RegisterSystemTypes.h"
#include "car/Door.h"
#include "car/LightmapController.h"
#include "config/WheelPreset.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/AssetStore.h"
#include "engine/io/Template.h"
#include "engine/platform/TestHarness.h"
#include "engine/render/RenderLoaders.h"

namespace showroom {
namespace {

// What scenes, templates and event lists can name on the car's configuration, baked light and
// placement classes.
TEST(Registration, EditorFieldsAndEventTargets) {
  RegisterSystemTypes();
  struct Case {
    const char* type;
    std::vector<const char*> fields;
    std::vector<const char*> methods;
  };
  // Each row lists names that must be found, not the full set: registering more members passes,
  // while removing or renaming a listed one fails.
  const Case cases[] = {
      {"BasicCarPreset", {"partId", "groupId", "partSprite", "availableRegions", "partDependencies"}, {}},
      {"CarPartsPreset", {"partId", "groupId", "availableRegions", "partsMaterials"}, {}},
      {"InnerCarPartsPreset", {"groupId", "partsMaterials"}, {}},
      {"OuterCarPartsPreset", {"groupId", "partsMaterials"}, {}},
      {"WheelPreset", {"partId", "groupId"}, {}},
      {"CarCustomPanelPreset", {"partId", "groupId", "partsMaterialsArray"}, {}},
      {"SerializedList", {"mList"}, {}},
      {"ConfigurationCategory", {"groupId", "materialGroupParts", "switchableItems"}, {}},
      {"PartsList", {"parts"}, {}},
      {"ConfigurationCategoryItem", {"partId", "itemGameObjects"}, {}},
      {"CarObject",
       {"configurationGroups", "configurationPresets", "defaultConfigurationPresets", "titleShareMessage", "shareMessage"},
       {"ActivatePreset", "SetConfigurationPreset", "LocateListeners", "TrunkEvent", "WipersEvent"}},
      {"LightmappedObjects", {"lightmapOpen", "lightmapClosed", "rmOpen", "rmClosed", "lerpPower", "lightmappedObjects"}, {}},
      {"LightmapController", {"door", "lightmaps"}, {"BlendLightmaps"}},
      {"Door", {"lmController", "openTime", "currentBlend", "targetBlend", "openTimer", "opened", "blending"}, {"DoorsEvent"}},
      {"BaseObjectPlacementController", {"enviroment", "placeParticle", "placementPanel", "postPlacementPanel"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const TypeDesc* d = TypeRegistry::Get().Find(std::string(c.type));
    // The lookups below go through this pointer, so an unregistered type has to end the test here.
    ASSERT_NE(d, nullptr);
    for (const char* f : c.fields) EXPECT_NE(d->FindField(f), nullptr) << f;
    for (const char* m : c.methods) EXPECT_NE(d->FindMethod(m), nullptr) << m;
  }
  // Routines have their own lookup, FindRoutine, so PlaceObject is checked apart from the methods
  // in the table.
  const TypeDesc* placer = TypeRegistry::Get().Find(std::string("BaseObjectPlacementController"));
  ASSERT_NE(placer, nullptr);
  EXPECT_NE(placer->FindRoutine("PlaceObject"), nullptr);
}

// Files that leave fields out get the defaults a fresh component or preset has.
class RegistrationDefaultsTest : public ::testing::Test {
 protected:
  // Types and loaders are registered before a test body loads anything, and the harness scene is
  // made active before objects are instantiated into it.
  void SetUp() override {
    RegisterSystemTypes();
    dir = std::filesystem::path(::testing::TempDir()) / ("showroom-config-defaults-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    store.SetRoot(dir.string());
    RegisterRenderLoaders(store);
    Scene::SetActive(&h.scene());
  }
  // Runs even when an ASSERT has ended the test body early, so the directory is removed in that
  // case too.
  void TearDown() override { std::filesystem::remove_all(dir); }
  // The temporary stream closes at the end of the statement, so the text is on disk when Write
  // returns.
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
  TestHarness h;
  AssetStore store;
  std::filesystem::path dir;
};

TEST_F(RegistrationDefaultsTest, OmittedFieldsKeepTheirDefaults) {
  Write("wheels.asset.json", R"({ "type": "WheelPreset", "fields": { "groupId": "WHEELS" } })");
  std::string error;
  auto preset = store.Load<WheelPreset>("wheels.asset.json", error);
  ASSERT_TRUE(preset) << error;
  EXPECT_EQ(preset->availableRegions, "*") << "offered everywhere unless limited";
  // The "*" default matches even an empty region name.
  EXPECT_EQ(preset->IsPartAvailableInRegion(""), true);
  EXPECT_TRUE(preset->partDependencies.empty());
  // With no dependencies listed, a part is available even when no other part is active.
  EXPECT_TRUE(preset->IsPartAvailable({}));

  // Door has no "fields" at all, while "lightmaps" holds one empty object. That makes a list
  // element exist, so the defaults inside it can be checked as well.
  Write("door.template.json", R"({ "version": 1, "objects": [ { "id": 1, "name": "Door", "components": [
      { "id": 2, "type": "Door" },
      { "id": 3, "type": "LightmapController", "fields": { "lightmaps": [ {} ] } } ] } ] })");
  auto tmpl = store.Load<Template>("door.template.json", error);
  ASSERT_TRUE(tmpl) << error;
  // The template is only the source; the components checked below belong to the object created
  // from its root.
  SceneObject* obj = h.scene().Instantiate(*tmpl->Root());
  ASSERT_NE(obj, nullptr);
  auto* door = obj->GetComponent<Door>();
  auto* lm = obj->GetComponent<LightmapController>();
  ASSERT_TRUE(door && lm);
  EXPECT_FLOAT_EQ(door->openTime, 1.f);
  // The timer starts equal to openTime, both 1, which stands for a blend that has already run its
  // course.
  EXPECT_FLOAT_EQ(door->openTimer, 1.f) << "no blend due after creation";
  EXPECT_FLOAT_EQ(door->currentBlend, 0.f);
  EXPECT_FALSE(door->Opened());
  EXPECT_FALSE(door->blending);
  EXPECT_FALSE(door->lmController);
  // Guards the indexing below and shows that an empty JSON object still yields an element.
  ASSERT_EQ(lm->lightmaps.size(), 1u);
  EXPECT_EQ(lm->lightmaps[0].lerpPower, 1);
  EXPECT_TRUE(lm->lightmaps[0].lightmappedObjects.empty());
  EXPECT_FALSE(lm->lightmaps[0].rmOpen);
}

}  // namespace
}  // namespace showroom
