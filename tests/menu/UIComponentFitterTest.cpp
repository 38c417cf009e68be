/*
 * Checks how UIComponentFitter fills a panel with one pooled button per car preset. Enabling the
 * panel starts a fill: the presets of the chosen group that fit the region become entries under
 * componentsRoot, and the entry of the active preset is marked. Pressing an entry applies its
 * preset through the provider. The fake provider supplies presets, regions and active presets, and
 * records what was applied, so a test sets it up first and then switches the panel on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeCarProvider.h"
#include "app/ObjectPooler.h"
#include "app/RegisterSystemTypes.h"
#include "config/BasicCarPreset.h"
#include "config/ICarInfoProvider.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/Template.h"
#include "engine/platform/TestHarness.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "menu/ButtonGroupItem.h"
#include "menu/UIComponentFitter.h"

namespace showroom::test {
namespace {

// The provider is handed in before the panel is first created.
class TestFitter : public UIComponentFitter {
 public:
  void SetProvider(ICarInfoProvider* p) { carInfoProvider = p; }
};

class UIComponentFitterTest : public ::testing::Test {
 protected:
  static constexpr const char* COLORS = "CAR_EXTERIOR_COLOR";

  void SetUp() override {
    RegisterSystemTypes();
    Scene::SetActive(&h.scene());
    h.scene().CreateObject("Pool")->AddComponent<ObjectPooler>();
    auto root = std::make_unique<SceneObject>("Swatch");
    root->AddComponent<RectTransform>();
    root->AddComponent<Image>();
    root->AddComponent<Button>();
    root->AddComponent<ButtonGroupItem>()->buttonGroupId = 7;
    // The fitter holds only a raw pointer to this template, so the fixture keeps it alive.
    entryTemplate = std::make_shared<Template>(std::move(root));

    panel = h.scene().CreateObject("Panel");
    panel->AddComponent<RectTransform>();
    // The panel stays off during setup because enabling it starts the fill, which needs the root,
    // template, provider and group in place.
    panel->SetActive(false);
    SceneObject* rootObj = h.scene().CreateObject("Entries", panel->transform());
    rootObj->AddComponent<RectTransform>();
    fitter = panel->AddComponent<TestFitter>();
    fitter->componentsRoot = rootObj->transform();
    fitter->componentPrefab = entryTemplate.get();
    fitter->SetProvider(&car);
    fitter->SetGroupId(COLORS);
  }
  // Runs before the harness member is destroyed, so the active scene does not point to a dead one.
  void TearDown() override { Scene::SetActive(nullptr); }

  Transform* Root() { return fitter->componentsRoot.Get(); }
  // The active entries in child order, as the pictures of their presets.
  std::vector<Sprite*> Shown() {
    std::vector<Sprite*> out;
    for (int i = 0; i < Root()->childCount(); ++i) {
      SceneObject* e = Root()->GetChild(i)->gameObject();
      // Entries kept for reuse stay under the root but inactive, so they are skipped here.
      if (e->activeSelf()) out.push_back(e->GetComponent<Image>()->sprite.Get());
    }
    return out;
  }
  // The index counts inactive children too, so it matches Shown() only while no unused entry comes
  // before it.
  ButtonGroupItem* Item(int i) { return Root()->GetChild(i)->gameObject()->GetComponent<ButtonGroupItem>(); }

  TestHarness h;
  FakeProvider car;
  std::shared_ptr<Template> entryTemplate;
  SceneObject* panel = nullptr;
  TestFitter* fitter = nullptr;
};

TEST_F(UIComponentFitterTest, FillsWithThePresetsOfTheRegionInOrderAndMarksTheActiveOne) {
  BasicCarPreset* red = car.Add("red", COLORS);
  car.Add("blue", COLORS, "US");
  BasicCarPreset* green = car.Add("green", COLORS, "EU;US");
  car.Add("alloy", "CAR_WHEELS");
  car.active = {green};
  // An active preset of the group is already known, so the fill completes within this call and no
  // frame is needed.
  panel->SetActive(true);
  EXPECT_EQ(Shown(), (std::vector<Sprite*>{red->partSprite.Get(), green->partSprite.Get()}));
  EXPECT_FALSE(Item(0)->active);
  EXPECT_TRUE(Item(1)->active);
  EXPECT_TRUE(car.applied.empty());  // marking the active entry applies nothing
  // Red, blue and green each ask once, even though blue is then left out. The alloy is of another
  // group and does not ask.
  EXPECT_EQ(car.regionAsks, 3);      // asked anew for every preset of the group
}

TEST_F(UIComponentFitterTest, TheRegionIsAskedAnewForEveryPreset) {
  BasicCarPreset* a = car.Add("a", COLORS, "EU");
  car.Add("b", COLORS, "EU");
  BasicCarPreset* c = car.Add("c", COLORS, "US");
  car.active = {a};
  // Handed out one per question: a gets EU and fits, b gets US and does not, c gets US and fits. A
  // region read once and kept would show a and b instead.
  car.regions = {"EU", "US", "US"};
  panel->SetActive(true);
  EXPECT_EQ(Shown(), (std::vector<Sprite*>{a->partSprite.Get(), c->partSprite.Get()}));
}

TEST_F(UIComponentFitterTest, WaitsForAnActivePresetOfTheGroup) {
  BasicCarPreset* red = car.Add("red", COLORS);
  panel->SetActive(true);
  // Without an active preset there is nothing to mark, so the fill stays pending and shows no
  // entries. It tries again as frames pass and completes in the first one after red becomes
  // active.
  h.Step(3);
  EXPECT_TRUE(Shown().empty());
  EXPECT_TRUE(fitter->IsFilling());
  car.active = {red};
  h.Step();
  EXPECT_EQ(Shown(), std::vector<Sprite*>{red->partSprite.Get()});
  EXPECT_FALSE(fitter->IsFilling());
}

TEST_F(UIComponentFitterTest, EveryEnableReusesThePooledEntries) {
  BasicCarPreset* red = car.Add("red", COLORS);
  BasicCarPreset* blue = car.Add("blue", COLORS);
  car.active = {red};
  panel->SetActive(true);
  ASSERT_EQ(Root()->childCount(), 2);
  const Transform* first = Root()->GetChild(0);
  for (int round = 0; round < 3; ++round) {
    panel->SetActive(false);
    panel->SetActive(true);
    EXPECT_EQ(Root()->childCount(), 2) << round;  // no growth
  }
  EXPECT_EQ(Shown(), (std::vector<Sprite*>{red->partSprite.Get(), blue->partSprite.Get()}));
  // Reuse may change the order of the children, so the old entry is accepted in either place.
  EXPECT_TRUE(Root()->GetChild(0) == first || Root()->GetChild(1) == first);
  // A region change leaves one entry unused: inactive, kept for later.
  car.presets[1]->availableRegions = "US";
  // Switching off and on starts a new fill, which is when the changed region takes effect.
  panel->SetActive(false);
  panel->SetActive(true);
  EXPECT_EQ(Root()->childCount(), 2);
  EXPECT_EQ(Shown(), std::vector<Sprite*>{red->partSprite.Get()});
}

TEST_F(UIComponentFitterTest, AClickAppliesThePresetAndAnExteriorColourReappliesThePanelColour) {
  BasicCarPreset* red = car.Add("red", COLORS);
  car.Add("blue", COLORS);
  BasicCarPreset* panelGrey = car.Add("grey", UIComponentFitter::PANEL_COLOR_GROUP);
  car.active = {red, panelGrey};
  panel->SetActive(true);
  Item(1)->GetComponent<Button>()->Press();
  // The order matters: the picked colour goes first, then grey, the active preset of the panel
  // colour group.
  EXPECT_EQ(car.applied, (std::vector<std::string>{"blue", "grey"}));
  EXPECT_TRUE(Item(1)->active);
  EXPECT_FALSE(Item(0)->active);

  // Any other group applies the picked preset only.
  car.applied.clear();
  BasicCarPreset* alloy = car.Add("alloy", "CAR_WHEELS");
  car.Add("steel", "CAR_WHEELS");
  // The wheel group needs an active preset of its own, or its fill would wait as in
  // WaitsForAnActivePresetOfTheGroup.
  car.active.push_back(alloy);
  panel->SetActive(false);
  // The group is changed while the panel is off, so the next enable fills it with wheels.
  fitter->SetGroupId("CAR_WHEELS");
  panel->SetActive(true);
  ASSERT_EQ(Shown().size(), 2u);
  // Entries are pooled: find the active ones in order.
  std::vector<ButtonGroupItem*> live;
  for (int i = 0; i < Root()->childCount(); ++i)
    if (Root()->GetChild(i)->gameObject()->activeSelf()) live.push_back(Item(i));
  live[1]->GetComponent<Button>()->Press();
  // Grey is still active but is not applied again, because the picked preset is no exterior
  // colour.
  EXPECT_EQ(car.applied, std::vector<std::string>{"steel"});
}

}  // namespace
}  // namespace showroom::test

namespace showroom::test {
namespace {

TEST(UIComponentFitterRegistration, ScenesNameTheSettingsAndSetGroupId) {
  RegisterSystemTypes();
  const TypeDesc* d = TypeRegistry::Get().Find(std::string("UIComponentFitter"));
  ASSERT_NE(d, nullptr);
  std::vector<std::string> names;
  for (const FieldDesc* f : d->AllFields()) names.push_back(f->name);
  // Compares the whole list in order, so adding, renaming or reordering a registered field fails
  // here.
  EXPECT_EQ(names, (std::vector<std::string>{"componentsRoot", "componentPrefab", "dependencyNotes"}));
  EXPECT_NE(d->FindMethod("SetGroupId"), nullptr);
}

}  // namespace
}  // namespace showroom::test
