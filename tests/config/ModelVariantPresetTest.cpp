#include <gtest/gtest.h>

#include "CarFixture.h"
#include "config/ModelVariantPreset.h"
#include "config/PresetGroups.h"
#include "engine/render/Mesh.h"
#include "engine/render/ModelVariants.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace showroom {
namespace {

using test::CarFixture;

// A model as the importer leaves it: a body with paint, trim and glass slots and a wheel; the
// variants map paint (both), trim (Sport only) and the wheel (Classic only); glass none.
class ModelVariantPresetTest : public ::testing::Test, public CarFixture {
 protected:
  void SetUp() override {
    root = h.scene().CreateObject("Model");
    body = NewRenderer("Body", {NewMaterial("paint"), NewMaterial("trim"), NewMaterial("glass")}, root->transform());
    wheel = NewRenderer("Wheel", {NewMaterial("rim")}, root->transform());
    Material* red = NewMaterial("paint_red");
    red->SetColor(Color(1.0f, 0.0f, 0.0f));
    Material* blue = NewMaterial("paint_blue");
    blue->SetColor(Color(0.0f, 0.0f, 0.2158605f));  // sRGB 128
    variants = root->AddComponent<ModelVariants>();
    variants->variants = {"Sport", "Classic"};
    variants->bindings = {{body, 0, 0, red}, {body, 1, 0, NewMaterial("trim_black")},
                          {body, 0, 1, blue}, {wheel, 0, 1, NewMaterial("rim_chrome")}};
  }
  std::vector<std::string> Shown() const {
    auto out = SlotNames(body);
    out.push_back(SlotNames(wheel)[0]);
    return out;
  }
  SceneObject* root = nullptr;
  MeshRenderer* body = nullptr;
  MeshRenderer* wheel = nullptr;
  ModelVariants* variants = nullptr;
};

TEST_F(ModelVariantPresetTest, OnePresetPerVariantInTheExteriorColourGroupWithItsSwatch) {
  // The paint's own colour, which the original's swatch shows (the first slot a variant maps).
  body->sharedMaterials()[0]->SetColor(Color(0.0f, 0.2158605f, 0.0f));
  ModelVariantPresets built = BuildVariantPresets(*variants);
  ASSERT_EQ(built.presets.size(), 2u);
  EXPECT_EQ(built.presets[0]->name, "Sport");
  EXPECT_EQ(built.presets[1]->partId, "Classic");
  ASSERT_TRUE(built.original);
  EXPECT_EQ(built.original->name, "Original");
  EXPECT_EQ(built.original->partId, "Original");
  std::vector<std::shared_ptr<ModelVariantPreset>> all = built.presets;
  all.push_back(built.original);
  for (auto& p : all) {
    EXPECT_EQ(p->groupId, PresetGroups::CAR_EXTERIOR_COLOR);
    std::string field;
    EXPECT_EQ(p->CheckFields(field), "");
    ASSERT_TRUE(p->partSprite);
    Sprite* s = p->partSprite.Get();
    std::string error = s->CheckFields(field);
    EXPECT_EQ(error, "") << field;
  }
  // Swatches carry the base colour of the variant's first material, sRGB-encoded.
  const auto& red = built.presets[0]->partSprite->texture->pixels;
  EXPECT_EQ(std::vector<uint8_t>(red.begin(), red.begin() + 4), (std::vector<uint8_t>{255, 0, 0, 255}));
  const auto& blue = built.presets[1]->partSprite->texture->pixels;
  EXPECT_EQ(std::vector<uint8_t>(blue.begin(), blue.begin() + 4), (std::vector<uint8_t>{0, 0, 128, 255}));
  const auto& own = built.original->partSprite->texture->pixels;
  EXPECT_EQ(std::vector<uint8_t>(own.begin(), own.begin() + 4), (std::vector<uint8_t>{0, 128, 0, 255}));
  EXPECT_EQ(built.original->partSprite->texture->width, VARIANT_SWATCH_SIZE);
  EXPECT_EQ(built.Find("Classic"), built.presets[1].get());
  EXPECT_EQ(built.Find("classic"), nullptr);
  // The original is offered but is no variant.
  EXPECT_EQ(built.Find("Original"), nullptr);
  EXPECT_EQ(built.Offered("Original"), built.original.get());
  EXPECT_EQ(built.Offered("Classic"), built.presets[1].get());
  // Building reads the defaults and changes nothing.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"paint", "trim", "glass", "rim"}));
}

TEST_F(ModelVariantPresetTest, VariantsApplyThroughTheCarAndOnlyTheirSlotsChange) {
  ModelVariantPresets built = BuildVariantPresets(*variants);
  CarObject* car = AddVariantCar(*root, built, nullptr);
  ASSERT_NE(car, nullptr);
  // Without a starting variant the model keeps its own materials: the original is active,
  // offered first.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"paint", "trim", "glass", "rim"}));
  EXPECT_EQ(car->GetCurrentConfigurationItem(PresetGroups::CAR_EXTERIOR_COLOR), built.original.get());
  std::vector<BasicCarPreset*> offered = car->GetCarPartsPreset(PresetGroups::CAR_EXTERIOR_COLOR);
  ASSERT_EQ(offered.size(), 3u);
  EXPECT_EQ(offered[0], built.original.get());
  EXPECT_EQ(offered[1], built.presets[0].get());

  ModelVariantPreset* sport = built.presets[0].get();
  ModelVariantPreset* classic = built.presets[1].get();
  car->ActivatePreset(sport);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"paint_red", "trim_black", "glass", "rim"}));
  EXPECT_TRUE(car->IsPresetActive(sport));
  // Trim goes back to its default: Classic maps none; the wheel takes Classic's.
  car->ActivatePreset(classic);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"paint_blue", "trim", "glass", "rim_chrome"}));
  EXPECT_TRUE(car->IsPresetActive(classic));
  EXPECT_FALSE(car->IsPresetActive(sport));
  car->ActivatePreset(sport);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"paint_red", "trim_black", "glass", "rim"}));
  // Shared materials are put in place, not copies.
  EXPECT_FALSE(body->OwnsMaterial(body->sharedMaterials()[0].Get()));
}

TEST_F(ModelVariantPresetTest, TheOriginalGivesBackEveryRenderersOwnMaterials) {
  const std::vector<Material*> ownBody = {body->sharedMaterials()[0].Get(), body->sharedMaterials()[1].Get(),
                                          body->sharedMaterials()[2].Get()};
  Material* ownRim = wheel->sharedMaterials()[0].Get();
  ModelVariantPresets built = BuildVariantPresets(*variants);
  CarObject* car = AddVariantCar(*root, built, built.Find("Sport"));
  ASSERT_EQ(Shown(), (std::vector<std::string>{"paint_red", "trim_black", "glass", "rim"}));
  // From each variant (Sport maps paint and trim, Classic paint and the wheel) back to the original.
  for (const char* variant : {"Sport", "Classic"}) {
    SCOPED_TRACE(variant);
    car->ActivatePreset(built.Find(variant));
    EXPECT_NE(Shown(), (std::vector<std::string>{"paint", "trim", "glass", "rim"}));
    car->ActivatePreset(built.original.get());
    EXPECT_TRUE(car->IsPresetActive(built.original.get()));
    EXPECT_FALSE(car->IsPresetActive(built.Find(variant)));
    // The very materials the model came with, mapped slots and the unmapped glass alike.
    for (size_t i = 0; i < ownBody.size(); ++i) EXPECT_EQ(body->sharedMaterials()[i].Get(), ownBody[i]) << i;
    EXPECT_EQ(wheel->sharedMaterials()[0].Get(), ownRim);
  }
  // Applying the original twice changes nothing more.
  car->ActivatePreset(built.original.get());
  EXPECT_EQ(Shown(), (std::vector<std::string>{"paint", "trim", "glass", "rim"}));
}

TEST_F(ModelVariantPresetTest, AVariantNamedOriginalKeepsItsNameAndTheOriginalTakesAnotherId) {
  variants->variants[1] = "Original";
  ModelVariantPresets built = BuildVariantPresets(*variants);
  ASSERT_TRUE(built.original);
  EXPECT_EQ(built.original->name, "Original");
  EXPECT_NE(built.original->partId, "Original");
  EXPECT_NE(built.original->partId, "Sport");
  EXPECT_EQ(built.Find("Original"), built.presets[1].get());
  EXPECT_EQ(built.Offered("Original"), built.presets[1].get());
  EXPECT_EQ(built.Offered(built.original->partId), built.original.get());
}

TEST_F(ModelVariantPresetTest, AModelWithoutVariantsHasNoOriginal) {
  variants->variants.clear();
  variants->bindings.clear();
  ModelVariantPresets built = BuildVariantPresets(*variants);
  EXPECT_FALSE(built.original);
  EXPECT_TRUE(built.presets.empty());
}

TEST_F(ModelVariantPresetTest, StartingVariantIsActiveOnCreation) {
  ModelVariantPresets built = BuildVariantPresets(*variants);
  CarObject* car = AddVariantCar(*root, built, built.Find("Classic"));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"paint_blue", "trim", "glass", "rim_chrome"}));
  EXPECT_EQ(car->GetCurrentConfigurationItem(PresetGroups::CAR_EXTERIOR_COLOR), built.Find("Classic"));
}

TEST_F(ModelVariantPresetTest, SwatchOfATexturedPaintIsItsColourWhereTheVariantPutsIt) {
  // A map white on its left half, black on its right. The paint's slot has a small triangle on
  // the white half and one three times larger on the black half; the trim's slot a large one on
  // the white half, which the paint never covers.
  auto map = std::make_shared<Texture>(2, 1, std::vector<uint8_t>{255, 255, 255, 255, 0, 0, 0, 255});
  auto mesh = std::make_shared<Mesh>();
  mesh->positions = {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {0, 0, 1}, {3, 0, 1}, {0, 2, 1}, {0, 0, 2}, {9, 0, 2}, {0, 9, 2}};
  mesh->uv0 = {{0.1f, 0.5f}, {0.4f, 0.5f}, {0.25f, 0.5f}, {0.6f, 0.5f}, {0.9f, 0.5f}, {0.75f, 0.5f},
               {0.1f, 0.5f}, {0.4f, 0.5f}, {0.25f, 0.5f}};
  mesh->indices = {0, 1, 2, 3, 4, 5, 6, 7, 8};
  mesh->subMeshes = {{0, 6}, {6, 3}, {9, 0}};
  body->mesh = mesh.get();
  Material* silver = NewMaterial("paint_silver");
  silver->SetColor(Color(1.0f, 0.5f, 1.0f));
  silver->SetTexture("_MainTex", map.get());
  ASSERT_EQ(silver->mainTexture().Get(), map.get());
  variants->variants.push_back("Silver");
  variants->bindings.push_back({body, 0, 2, silver});
  ModelVariantPresets built = BuildVariantPresets(*variants);
  ASSERT_EQ(built.presets.size(), 3u);
  const auto& px = built.presets[2]->partSprite->texture->pixels;
  // A quarter of the paint is white: linear (0.25, 0.125, 0.25), in sRGB. The factor alone would
  // give (255, 188, 255), the whole map's mean (188, 137, 188).
  EXPECT_EQ(std::vector<uint8_t>(px.begin(), px.begin() + 4), (std::vector<uint8_t>{137, 99, 137, 255}));
  // Without texture coordinates the base colour is all there is to go by.
  mesh->uv0.clear();
  built = BuildVariantPresets(*variants);
  const auto& plain = built.presets[2]->partSprite->texture->pixels;
  EXPECT_EQ(std::vector<uint8_t>(plain.begin(), plain.begin() + 4), (std::vector<uint8_t>{255, 188, 255, 255}));
}

TEST_F(ModelVariantPresetTest, VariantWithoutMappingsShowsTheDefaultsAndAGreySwatch) {
  variants->variants.push_back("Plain");
  ModelVariantPresets built = BuildVariantPresets(*variants);
  ASSERT_EQ(built.presets.size(), 3u);
  CarObject* car = AddVariantCar(*root, built, built.Find("Sport"));
  car->ActivatePreset(built.Find("Plain"));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"paint", "trim", "glass", "rim"}));
  const auto& grey = built.presets[2]->partSprite->texture->pixels;
  EXPECT_EQ(grey[0], grey[2]);
  EXPECT_GT(grey[0], 100);
}

}  // namespace
}  // namespace showroom
