/*
 * Checks that a model with a table of material variants becomes a car whose exterior colours are
 * those variants plus the model's own materials. The fixture builds the model and its table;
 * MakeCar then adds a ModelVariantCar, which creates the CarObject on the same object and applies
 * the start variant. The tests read the outcome from the active preset and from the material names
 * in the body's slots. The last two instantiate a finished car and check that the copy works with
 * its own presets and renderers.
 */
#include "config/ModelVariantCar.h"

#include <gtest/gtest.h>

#include "CarFixture.h"
#include "config/PresetGroups.h"
#include "config/RegisterConfigTypes.h"
#include "engine/render/ModelVariants.h"

namespace showroom {
namespace {

using test::CarFixture;

// An imported model's shape: a body with paint and glass slots, its variant table on the root;
// Sport and Classic map the paint, glass is never mapped.
class ModelVariantCarTest : public ::testing::Test, public CarFixture {
 protected:
  void SetUp() override {
    RegisterConfigTypes();
    root = h.scene().CreateObject("Model");
    body = NewRenderer("Body", {NewMaterial("paint"), NewMaterial("glass")}, root->transform());
    auto* table = root->AddComponent<ModelVariants>();
    table->variants = {"Sport", "Classic"};
    // Each binding gives renderer, slot, variant index and material. The second one puts
    // paint_blue into slot 0 for variant 1, so Classic shows paint_blue and glass, as slot 1 has
    // no binding.
    table->bindings = {{body, 0, 0, NewMaterial("paint_red")}, {body, 0, 1, NewMaterial("paint_blue")}};
  }
  ModelVariantCar* MakeCar(const std::string& startVariant) {
    // The start variant is set before the component is added, because the car is made during that
    // call. The variant table must already be on the root by then.
    auto c = std::make_unique<ModelVariantCar>();
    c->startVariant = startVariant;
    return static_cast<ModelVariantCar*>(root->AddComponent(std::move(c)));
  }
  static std::string Colour(SceneObject* car) {
    BasicCarPreset* p = car->GetComponent<CarObject>()->GetCurrentConfigurationItem(PresetGroups::CAR_EXTERIOR_COLOR);
    return p ? p->partId : "(none)";
  }
  SceneObject* root = nullptr;
  MeshRenderer* body = nullptr;
};

TEST_F(ModelVariantCarTest, CreationMakesTheCarOfferingTheVariantsFromTheStartVariant) {
  ModelVariantCar* maker = MakeCar("Classic");
  auto* car = root->GetComponent<CarObject>();
  ASSERT_NE(car, nullptr);
  ASSERT_EQ(maker->Presets().presets.size(), 2u);
  std::vector<BasicCarPreset*> offered = car->GetCarPartsPreset(PresetGroups::CAR_EXTERIOR_COLOR);
  // Two variants plus the original make three, with the original in front, so variant n of the
  // table is found at index n + 1.
  ASSERT_EQ(offered.size(), 3u);
  EXPECT_EQ(offered[0], maker->Presets().original.get());
  EXPECT_EQ(offered[1]->partId, "Sport");
  EXPECT_EQ(offered[2]->partId, "Classic");
  EXPECT_EQ(Colour(root), "Classic");
  EXPECT_EQ(SlotNames(body), (std::vector<std::string>{"paint_blue", "glass"}));
}

TEST_F(ModelVariantCarTest, WithoutAStartVariantTheOriginalIsActive) {
  MakeCar("");
  EXPECT_EQ(Colour(root), "Original");
  EXPECT_EQ(SlotNames(body), (std::vector<std::string>{"paint", "glass"}));
  EXPECT_TRUE(h.log().Contains("Model variants offered as exterior colours: Sport, Classic; the model's own materials shown"));
}

TEST_F(ModelVariantCarTest, StartVariantThatIsNoneOfTheModelsKeepsItsOwnMaterialsWithAWarning) {
  MakeCar("Racing");
  ASSERT_NE(root->GetComponent<CarObject>(), nullptr);
  // An unknown name falls back to the original instead of preventing the car from being made.
  EXPECT_EQ(Colour(root), "Original");
  EXPECT_EQ(SlotNames(body), (std::vector<std::string>{"paint", "glass"}));
  EXPECT_TRUE(h.log().Contains(LogLevel::Warning, "startVariant: expected one of the model's variants, got \"Racing\""));
}

TEST_F(ModelVariantCarTest, AModelWithoutVariantsGetsNoCar) {
  // Must come before MakeCar, which reads the table at once. The bindings are left in, so the
  // empty list of names alone decides that no car is made.
  root->GetComponent<ModelVariants>()->variants.clear();
  MakeCar("");
  EXPECT_EQ(root->GetComponent<CarObject>(), nullptr);
  EXPECT_EQ(SlotNames(body), (std::vector<std::string>{"paint", "glass"}));
}

TEST_F(ModelVariantCarTest, ACopyOfAMadeCarSwitchesItsOwnRenderersOnly) {
  MakeCar("Sport");
  SceneObject* copy = h.scene().Instantiate(*root);
  ASSERT_NE(copy, nullptr);
  auto* copyCar = copy->GetComponent<CarObject>();
  ASSERT_NE(copyCar, nullptr);
  // The copied object already had a car and a maker; it must not end up with a second CarObject.
  ASSERT_EQ(copy->GetComponents<CarObject>().size(), 1u);
  MeshRenderer* copyBody = copy->transform()->Find("Body")->gameObject()->GetComponent<MeshRenderer>();
  // The copy starts from the same variant, applied to its own body.
  EXPECT_EQ(Colour(copy), "Sport");
  EXPECT_EQ(SlotNames(copyBody), (std::vector<std::string>{"paint_red", "glass"}));

  std::vector<BasicCarPreset*> offered = copyCar->GetCarPartsPreset(PresetGroups::CAR_EXTERIOR_COLOR);
  ASSERT_EQ(offered.size(), 3u);
  BasicCarPreset* classic = offered[2];
  // From here only the copy is switched, and the source body is checked after each change to show
  // that it keeps paint_red.
  copyCar->ActivatePreset(classic);
  EXPECT_EQ(SlotNames(copyBody), (std::vector<std::string>{"paint_blue", "glass"}));
  EXPECT_EQ(SlotNames(body), (std::vector<std::string>{"paint_red", "glass"}));
  EXPECT_EQ(Colour(root), "Sport");
  // Each car has presets of its own, the original too.
  EXPECT_FALSE(root->GetComponent<CarObject>()->IsPresetActive(classic));
  // The source body wore paint_red when it was copied, yet the copy's original must bring back
  // paint, not the material found at the time of copying.
  copyCar->ActivatePreset(offered[0]);
  EXPECT_EQ(Colour(copy), "Original");
  EXPECT_EQ(SlotNames(copyBody), (std::vector<std::string>{"paint", "glass"}));
  EXPECT_EQ(SlotNames(body), (std::vector<std::string>{"paint_red", "glass"}));
}

TEST_F(ModelVariantCarTest, ACopyOfACarStartedOnTheOriginalStartsOnItsOwnOriginal) {
  ModelVariantCar* maker = MakeCar("");
  SceneObject* copy = h.scene().Instantiate(*root);
  ASSERT_NE(copy, nullptr);
  auto* copyMaker = copy->GetComponent<ModelVariantCar>();
  ASSERT_NE(copyMaker, nullptr);
  ASSERT_TRUE(copyMaker->Presets().original);
  // Compares pointers, since both originals carry the part id "Original" and a comparison by id
  // could not tell them apart.
  EXPECT_NE(copyMaker->Presets().original.get(), maker->Presets().original.get());
  EXPECT_EQ(copy->GetComponent<CarObject>()->GetCurrentConfigurationItem(PresetGroups::CAR_EXTERIOR_COLOR),
            copyMaker->Presets().original.get());
}

}  // namespace
}  // namespace showroom
