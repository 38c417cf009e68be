/*
 * Exercises CarObject, which applies presets to a car and remembers the active one per group. The
 * fixture builds an inactive car with a body, a panel and two categories; a test fills in the
 * offered and default presets, activates the car and then calls ActivatePreset. Results are read
 * from the renderers' material names, the active preset queries and the captured log. Further
 * tests cover the panel lists that depend on the exterior colour, object switching, lightmap
 * controllers, listeners and the reports about faulty settings. CarInfoProvider is checked as a
 * thin layer over the car.
 */
#include <gtest/gtest.h>

#include "../app/AppFixture.h"
#include "CarFixture.h"
#include "car/Door.h"
#include "car/LightmapController.h"
#include "config/CarCustomPanelPreset.h"
#include "config/CarInfoProvider.h"
#include "config/OuterCarPartsPreset.h"
#include "config/PresetGroups.h"
#include "config/WheelPreset.h"

#include <functional>

namespace showroom {
namespace {

using test::CarFixture;

// Joins the test base with the scene and ownership helpers. SetUp leaves the car inactive, so a
// test must set its presets first and then activate root; defaults are applied at that moment.
class CarObjectTest : public ::testing::Test, public CarFixture {
 protected:
  void SetUp() override {
    root = h.scene().CreateObject("Car");
    root->SetActive(false);  // configured first, created on activation
    // The first two slots are separate materials with the same name, and the third has another
    // name. This lets tests see that replacement goes by name and leaves the glass alone.
    body = NewRenderer("Body", {NewMaterial("body"), NewMaterial("body"), NewMaterial("glass")}, root->transform());
    panel = NewRenderer("Panel", {NewMaterial("panel")}, root->transform());
    car = root->AddComponent<CarObject>();

    // These presets exist but the car does not offer them until a test lists them in
    // configurationPresets.
    red = Exterior("red");
    blue = Exterior("blue");
    green = Exterior("green");
    ConfigurationCategory exterior;
    exterior.groupId = PresetGroups::CAR_EXTERIOR_COLOR;
    // One material group with one renderer, matching the single material that Exterior() gives
    // each preset. This category stays at index 0, which several tests use to reach its parts.
    exterior.materialGroupParts = {PartsList{{body}}};
    ConfigurationCategory panelCategory;
    panelCategory.groupId = PresetGroups::PANEL_COLOR;
    panelCategory.materialGroupParts = {PartsList{{panel}}};
    panelPreset = NewPreset<CarCustomPanelPreset>("panel", PresetGroups::PANEL_COLOR);
    // Order matters: list 0 is for the first exterior colour the car offers, list 1 for the
    // second, list 2 for the third.
    for (const char* n : {"panel_red", "panel_blue", "panel_green"})
      panelPreset->partsMaterialsArray.push_back(SerializedList{{NewMaterial(n)}});
    car->configurationGroups = {exterior, panelCategory};
  }
  OuterCarPartsPreset* Exterior(const std::string& name) {
    auto* p = NewPreset<OuterCarPartsPreset>(name, PresetGroups::CAR_EXTERIOR_COLOR);
    p->partsMaterials = {NewMaterial("paint_" + name)};
    return p;
  }
  SceneObject* root = nullptr;
  MeshRenderer* body = nullptr;
  MeshRenderer* panel = nullptr;
  CarObject* car = nullptr;
  OuterCarPartsPreset *red = nullptr, *blue = nullptr, *green = nullptr;
  CarCustomPanelPreset* panelPreset = nullptr;
};

TEST_F(CarObjectTest, DefaultsAreAppliedOnCreationAndPanelFollowsTheExteriorColour) {
  // Sits between red and blue, so blue is entry 2 of all presets but colour 1 among the exterior
  // ones. Counting every preset would pick panel_green instead of panel_blue.
  WheelPreset* wheels = NewPreset<WheelPreset>("sport", PresetGroups::WHEELS);
  // Other groups between the exterior colours do not count for the panel's list.
  car->configurationPresets = {red, wheels, blue, panelPreset, green};
  // Red comes first because the panel preset needs an active exterior colour to choose its list.
  car->defaultConfigurationPresets = {red, panelPreset};
  root->SetActive(true);
  EXPECT_TRUE(car->IsPresetActive(red));
  EXPECT_TRUE(car->IsPresetActive(panelPreset));
  EXPECT_EQ(SlotNames(panel), (std::vector<std::string>{"panel_red"}));

  car->ActivatePreset(blue);
  EXPECT_EQ(SlotNames(panel), (std::vector<std::string>{"panel_red"})) << "the car itself does not re-apply the panel";
  // The preset already answers with the list for blue, although the renderer still shows the old
  // one. Activating the panel preset again is what brings the two together.
  ASSERT_TRUE(panelPreset->PartsMaterials());
  EXPECT_EQ((*panelPreset->PartsMaterials())[0]->name, "panel_blue");
  car->ActivatePreset(panelPreset);
  EXPECT_EQ(SlotNames(panel), (std::vector<std::string>{"panel_blue"}));
  EXPECT_FALSE(car->IsPresetActive(red));
  EXPECT_EQ(car->GetCurrentConfigurationItem(PresetGroups::CAR_EXTERIOR_COLOR), blue);
}

TEST_F(CarObjectTest, PanelAnswersForTheCarThatStaysWhileAnotherIsBeingReplaced) {
  car->configurationPresets = {red, blue, panelPreset};
  // The outgoing car shows blue and its replacement red, so the list returned below tells which
  // car answered.
  car->defaultConfigurationPresets = {blue};
  root->SetActive(true);
  auto* newRoot = h.scene().CreateObject("NewCar");
  newRoot->SetActive(false);
  auto* newCar = newRoot->AddComponent<CarObject>();
  newCar->configurationPresets = {red, blue, panelPreset};
  newCar->defaultConfigurationPresets = {red};
  h.scene().Destroy(root);  // gone at the end of the frame, still found until then
  newRoot->SetActive(true);
  auto list = panelPreset->PartsMaterials();
  ASSERT_TRUE(list);
  EXPECT_EQ((*list)[0]->name, "panel_red");

  // No car at all: no list, and the data error is logged.
  h.scene().DestroyImmediate(newRoot);
  // Lets the pending destruction of the first car finish too. Only then is there no car left to
  // ask, and the log is cleared so that the single error counted below comes from the query.
  h.Step(1);
  h.log().Clear();
  EXPECT_FALSE(panelPreset->PartsMaterials());
  EXPECT_EQ(h.log().Lines(LogLevel::Error).size(), 1u);
}

// The panel preset has to ask the car it is being applied to, not whichever active car the scene
// offers. Three colours keep the answers apart: blue at the start, red on the other car, green for
// the change under test.
TEST_F(CarObjectTest, PanelFollowsTheCarBeingConfiguredWhileItIsInactive) {
  car->configurationPresets = {red, blue, green, panelPreset};
  car->defaultConfigurationPresets = {blue, panelPreset};
  root->SetActive(true);
  ASSERT_EQ(SlotNames(panel), (std::vector<std::string>{"panel_blue"}));
  root->SetActive(false);  // loaded, not placed yet
  // Another car that is active and shows red must not answer for this one.
  auto* otherRoot = h.scene().CreateObject("Other");
  otherRoot->SetActive(false);
  auto* other = otherRoot->AddComponent<CarObject>();
  other->configurationPresets = {red, blue, green, panelPreset};
  other->defaultConfigurationPresets = {red};
  otherRoot->SetActive(true);
  h.log().Clear();

  car->ActivatePreset(green);
  car->ActivatePreset(panelPreset);
  EXPECT_EQ(SlotNames(panel), (std::vector<std::string>{"panel_green"}));
  EXPECT_TRUE(car->IsPresetActive(panelPreset));
  EXPECT_TRUE(h.log().Lines(LogLevel::Error).empty());

  // Alone in the scene and inactive, it still answers for itself.
  h.scene().DestroyImmediate(otherRoot);
  // With the other car gone, the colour is changed once more so that a leftover panel_green could
  // not pass for a right answer.
  car->ActivatePreset(red);
  car->ActivatePreset(panelPreset);
  EXPECT_EQ(SlotNames(panel), (std::vector<std::string>{"panel_red"}));
  // Asked directly, outside of an activation, so the inactive car has to be found in the scene.
  auto list = panelPreset->PartsMaterials();
  ASSERT_TRUE(list) << "an inactive car is still the car being configured";
  EXPECT_EQ((*list)[0]->name, "panel_red");
  EXPECT_TRUE(h.log().Lines(LogLevel::Error).empty());
}

// The name compared is that of slot 0 in the same renderer, not a fixed name. On the body, slots 0
// and 1 change and the glass stays.
TEST_F(CarObjectTest, SlotsSharingSlotZerosNameAreReplacedToo) {
  car->configurationPresets = {red, blue};
  root->SetActive(true);
  car->ActivatePreset(blue);
  EXPECT_EQ(SlotNames(body), (std::vector<std::string>{"paint_blue", "paint_blue", "glass"}));

  // Here the order is reversed: slot 0 is called glass, so it is replaced, and the slot called
  // body stays although the main body's slot of that name is painted.
  auto* second = NewRenderer("Trim", {NewMaterial("glass"), NewMaterial("body")}, root->transform());
  car->configurationGroups[0].materialGroupParts[0].parts.push_back(second);
  car->ActivatePreset(red);
  EXPECT_EQ(SlotNames(second), (std::vector<std::string>{"paint_red", "body"}));
}

TEST_F(CarObjectTest, UnknownPresetsChangeNothingAndDuplicatesApplyTwice) {
  // Red is listed twice on purpose for the second half of the test.
  car->configurationPresets = {red, blue, red};
  root->SetActive(true);
  OuterCarPartsPreset* stranger = Exterior("stranger");
  car->ActivatePreset(stranger);
  car->ActivatePreset(nullptr);
  // Neither the preset that is not offered nor the null one may be recorded, and neither leaves a
  // log entry.
  EXPECT_EQ(car->GetCurrentConfigurationItem(PresetGroups::CAR_EXTERIOR_COLOR), nullptr);
  EXPECT_EQ(SlotNames(body)[0], "body");
  EXPECT_TRUE(h.log().Entries().empty());

  // Listed twice: applied twice. A missing renderer in the group makes each application visible
  // as one warning.
  car->configurationGroups[0].materialGroupParts[0].parts.push_back(Ref<MeshRenderer>());
  car->ActivatePreset(red);
  EXPECT_TRUE(car->IsPresetActive(red));
  EXPECT_EQ(SlotNames(body), (std::vector<std::string>{"paint_red", "paint_red", "glass"}));
  // Red appears twice in the offered list, giving two passes and two warnings. The 1 in the text
  // is the position of the empty entry, after the body at 0.
  EXPECT_EQ(h.log().Count("Car part meshrenderer 1 missing!"), 2u);
  car->ActivatePreset(blue);
  // Blue is listed once and adds one warning, 2 + 1 = 3.
  EXPECT_EQ(h.log().Count("Car part meshrenderer 1 missing!"), 3u);
  EXPECT_EQ(car->GetCurrentConfigurationItem(PresetGroups::CAR_EXTERIOR_COLOR), blue);
}

TEST_F(CarObjectTest, GroupWithoutCategoryIsRecordedOnly) {
  // The fixture has no category for this group, so there is nothing to paint. The choice must
  // still be remembered, or the queries would report nothing for it.
  auto* interior = NewPreset<OuterCarPartsPreset>("leather", PresetGroups::CAR_INTERIOR);
  car->configurationPresets = {red, interior};
  root->SetActive(true);
  car->ActivatePreset(interior);
  EXPECT_TRUE(car->IsPresetActive(interior));
  EXPECT_EQ(SlotNames(body)[0], "body");
}

TEST_F(CarObjectTest, WheelItemsSwitchByPartId) {
  std::vector<SceneObject*> sets;
  ConfigurationCategory wheels;
  wheels.groupId = PresetGroups::WHEELS;
  for (const char* id : {"one", "two", "three"}) {
    sets.push_back(h.scene().CreateObject(id, root->transform()));
    // The item id is what a preset's part id is compared with; the presets below get theirs from
    // their names.
    wheels.switchableItems.push_back(ConfigurationCategoryItem{id, {sets.back()}});
  }
  car->configurationGroups.push_back(wheels);
  auto* two = NewPreset<WheelPreset>("two", PresetGroups::WHEELS);
  // Matches no item. Activating it is accepted and switches every set off.
  auto* none = NewPreset<WheelPreset>("none", PresetGroups::WHEELS);
  car->configurationPresets = {two, none};
  root->SetActive(true);
  car->ActivatePreset(two);
  EXPECT_FALSE(sets[0]->activeSelf());
  EXPECT_TRUE(sets[1]->activeSelf());
  EXPECT_FALSE(sets[2]->activeSelf());
  car->ActivatePreset(none);
  for (auto* s : sets) EXPECT_FALSE(s->activeSelf());
}

TEST_F(CarObjectTest, ObjectsSharedBetweenItemsFollowTheChosenOne) {
  // shared12 belongs to items one and two, shared23 to items two and three.
  auto* shared12 = h.scene().CreateObject("shared12", root->transform());
  auto* shared23 = h.scene().CreateObject("shared23", root->transform());
  auto* onlyOne = h.scene().CreateObject("onlyOne", root->transform());
  ConfigurationCategory wheels;
  wheels.groupId = PresetGroups::WHEELS;
  // The objects of the chosen item must end up on whatever the order of the items. Choosing two
  // tests a sharing item on either side: item one comes before it and item three after it.
  // Choosing one then checks that item two, which follows and is not chosen, does not take
  // shared12 away.
  wheels.switchableItems = {ConfigurationCategoryItem{"one", {onlyOne, shared12}},
                            ConfigurationCategoryItem{"two", {shared12, shared23}},
                            ConfigurationCategoryItem{"three", {shared23}}};
  car->configurationGroups.push_back(wheels);
  auto* one = NewPreset<WheelPreset>("one", PresetGroups::WHEELS);
  auto* two = NewPreset<WheelPreset>("two", PresetGroups::WHEELS);
  car->configurationPresets = {one, two};
  root->SetActive(true);
  car->ActivatePreset(two);
  EXPECT_FALSE(onlyOne->activeSelf());
  EXPECT_TRUE(shared12->activeSelf()) << "switched off by item one, on again by item two";
  EXPECT_TRUE(shared23->activeSelf()) << "stays on although item three is not chosen";
  car->ActivatePreset(one);
  EXPECT_TRUE(onlyOne->activeSelf());
  EXPECT_TRUE(shared12->activeSelf());
  EXPECT_FALSE(shared23->activeSelf());
}

TEST_F(CarObjectTest, PresetWithoutMaterialsForAMaterialCategoryIsADataError) {
  // A wheel preset carries no material list, yet it claims the exterior group, whose category
  // needs one.
  auto* wrongKind = NewPreset<WheelPreset>("wrong", PresetGroups::CAR_EXTERIOR_COLOR);
  car->configurationPresets = {red, wrongKind, panelPreset};
  root->SetActive(true);
  car->ActivatePreset(red);
  car->ActivatePreset(wrongKind);
  // Red stays the recorded colour, so a failed change does not leave the group pointing at a
  // preset that was never fully applied.
  EXPECT_TRUE(car->IsPresetActive(red)) << "the failed activation is not recorded";
  EXPECT_FALSE(h.log().Lines(LogLevel::Error).empty());

  // Categories of the group before the failing one keep their changes.
  auto* lamp = h.scene().CreateObject("Lamp", root->transform());
  lamp->SetActive(false);
  ConfigurationCategory switched;
  switched.groupId = PresetGroups::CAR_EXTERIOR_COLOR;
  switched.switchableItems = {ConfigurationCategoryItem{"wrong", {lamp}}};
  // Placed in front so that it is handled before the category that fails. The lamp comes on and
  // stays on: a failed activation is not rolled back, although it is not recorded either.
  car->configurationGroups.insert(car->configurationGroups.begin(), switched);
  car->ActivatePreset(wrongKind);
  EXPECT_TRUE(lamp->activeSelf());
  EXPECT_TRUE(car->IsPresetActive(red));
  // Puts the exterior category back at index 0 before the next case.
  car->configurationGroups.erase(car->configurationGroups.begin());

  // Panel while no exterior colour is active: no list, same rule.
  car->currentActiveParts.clear();
  h.log().Clear();
  car->ActivatePreset(panelPreset);
  EXPECT_FALSE(car->IsPresetActive(panelPreset));
  EXPECT_FALSE(h.log().Lines(LogLevel::Error).empty());
}

TEST_F(CarObjectTest, MissingRendererIsWarnedAndTheOthersAreStillDone) {
  auto* gone = NewRenderer("Gone", {NewMaterial("body")});
  // The missing renderer is put first, so painting the body at index 1 shows that the loop goes on
  // after the warning.
  car->configurationGroups[0].materialGroupParts[0].parts = {gone, body};
  // Destroyed at once and before activation, so the category's reference is already empty when red
  // is applied.
  h.scene().DestroyImmediate(gone->gameObject());
  car->configurationPresets = {red};
  root->SetActive(true);
  car->ActivatePreset(red);
  EXPECT_TRUE(h.log().Contains(LogLevel::Warning, "Car part meshrenderer 0 missing!"));
  EXPECT_EQ(SlotNames(body)[0], "paint_red");
}

TEST_F(CarObjectTest, EdgesOfTheQueries) {
  // The empty entry in the middle must be skipped by the group query, leaving red and blue in
  // their order.
  car->configurationPresets = {red, nullptr, blue};
  root->SetActive(true);
  auto list = car->GetCarPartsPreset(PresetGroups::CAR_EXTERIOR_COLOR);
  EXPECT_EQ(list, (std::vector<BasicCarPreset*>{red, blue}));
  list.clear();
  EXPECT_EQ(car->GetCarPartsPreset(PresetGroups::CAR_EXTERIOR_COLOR).size(), 2u) << "a new list each call";
  EXPECT_TRUE(car->GetCarPartsPreset("NO_SUCH_GROUP").empty());
  // No defaults are set, so offering colours alone makes none of them current.
  EXPECT_EQ(car->GetCurrentConfigurationItem(PresetGroups::CAR_EXTERIOR_COLOR), nullptr);
  EXPECT_FALSE(car->IsPresetActive(red));

  CarInfoProvider provider(car);
  EXPECT_EQ(provider.GetRegion(), "World");
  provider.ActivatePreset(blue);
  EXPECT_TRUE(provider.IsPresetActive(blue));
  EXPECT_EQ(provider.GetCurrentConfigurationItem(PresetGroups::CAR_EXTERIOR_COLOR), blue);
  // A provider without a car still answers: the fixed region and an empty list.
  CarInfoProvider empty(nullptr);
  EXPECT_EQ(empty.GetRegion(), "World");
  EXPECT_TRUE(empty.GetCarPartsPreset(PresetGroups::CAR_EXTERIOR_COLOR).empty());
}

TEST_F(CarObjectTest, RecolourWhileTheDoorIsOpenGetsTheOpenWeight) {
  auto* door = root->AddComponent<Door>();
  auto* lm = root->AddComponent<LightmapController>();
  // The link is needed in both directions: the controller reads the door's state, and the door
  // drives the controller while it moves.
  lm->door = door;
  door->lmController = lm;
  // The lightmap group gets plain pointers, so these two locals keep the textures alive until the
  // test ends.
  auto open = std::make_shared<Texture>();
  auto closed = std::make_shared<Texture>();
  LightmappedObjects group;
  group.lightmapOpen = open.get();
  group.lightmapClosed = closed.get();
  group.lightmappedObjects = {body};
  lm->lightmaps = {group};
  car->configurationPresets = {red, blue};
  car->defaultConfigurationPresets = {red};
  root->SetActive(true);
  // The car gathers its lightmap controllers when it is created and needs them to set up materials
  // it swaps in later.
  ASSERT_EQ(car->lmControllers.size(), 1u);
  // The blend weight is 1 with the door closed and 0 with it open.
  EXPECT_FLOAT_EQ(body->sharedMaterials()[0]->GetFloat("_LMLerp"), 1.f);

  door->DoorsEvent();
  h.Step(40);  // past the one-second blend
  car->ActivatePreset(blue);
  // Fetched after the colour change, because activation puts a different material in the slot. It
  // must arrive with both lightmaps and the open weight, or the new paint would be lit for a
  // closed door.
  Material* m = body->sharedMaterials()[0].Get();
  EXPECT_EQ(m->name, "paint_blue");
  EXPECT_FLOAT_EQ(m->GetFloat("_LMLerp"), 0.f);
  EXPECT_EQ(m->GetTexture("_LMOpen").Get(), open.get());
  EXPECT_EQ(m->GetTexture("_LMClose").Get(), closed.get());
  EXPECT_NE(m, blue->partsMaterials[0].Get()) << "the renderer works on its own copy";
  EXPECT_FALSE(blue->partsMaterials[0]->GetTexture("_LMOpen")) << "the preset's material stays as authored";
}

// Records what a car tells its listeners, and whether the preset was recorded by then.
struct ProbeListener : Component, IConfigurationChangedListener {
  // Must be set before the car tells this listener anything, since the handler asks it without a
  // null check.
  CarObject* car = nullptr;
  std::vector<BasicCarPreset*> told;
  std::vector<bool> activeWhenTold;
  void HandleConfigurationChange(BasicCarPreset* bcp) override {
    told.push_back(bcp);
    // Asked inside the callback, so it shows whether the car had already recorded the preset at
    // that moment.
    activeWhenTold.push_back(car->IsPresetActive(bcp));
  }
};

TEST_F(CarObjectTest, ListenersHearEveryActivationAfterItIsRecordedUntilDisabled) {
  car->configurationPresets = {red, blue};
  root->SetActive(true);
  auto& probe = *h.scene().CreateObject("Probe")->AddComponent<ProbeListener>();
  probe.car = car;
  // listeners may be empty as a whole, which the check at the end of the test relies on. Going
  // through value_type creates the list inside it without naming its type.
  car->listeners = decltype(car->listeners)::value_type{&probe};
  OuterCarPartsPreset* stranger = Exterior("stranger");
  car->ActivatePreset(blue);
  car->ActivatePreset(stranger);  // not offered: still told
  car->ActivatePreset(nullptr);
  // Listeners are told about calls that change nothing as well, so a handler must expect null and
  // presets the car does not offer.
  EXPECT_EQ(probe.told, (std::vector<BasicCarPreset*>{blue, stranger, nullptr}));
  // Blue was already recorded when it was told; the other two never are.
  EXPECT_EQ(probe.activeWhenTold, (std::vector<bool>{true, false, false}));
  root->SetActive(false);
  EXPECT_FALSE(car->listeners) << "cleared on disable";
}

// A listener that is a component, so it can be destroyed while a car still knows it.
struct ListenerComponent : Component, IConfigurationChangedListener {
  // Not owned, and required: the handler writes through it without a check. Several listeners can
  // share one list, which then shows the order in which they were told.
  std::vector<std::string>* heard = nullptr;
  std::function<void()> onHeard;
  void HandleConfigurationChange(BasicCarPreset* bcp) override {
    // The entry is made before onHeard runs, so it is there even if that callback switches the car
    // off.
    heard->push_back(gameObject()->name + ":" + (bcp ? bcp->name : "-"));
    if (onHeard) onHeard();
  }
};

TEST_F(CarObjectTest, DestroyedListenersAreSkipped) {
  car->configurationPresets = {red, blue};
  root->SetActive(true);
  std::vector<std::string> heard;
  auto* gone = h.scene().CreateObject("gone")->AddComponent<ListenerComponent>();
  auto* kept = h.scene().CreateObject("kept")->AddComponent<ListenerComponent>();
  gone->heard = kept->heard = &heard;
  car->listeners = decltype(car->listeners)::value_type{gone, kept};
  // The car still lists this listener when it is destroyed. The next activation has to notice that
  // and go on to the one that remains.
  h.scene().DestroyImmediate(gone->gameObject());
  car->ActivatePreset(blue);
  EXPECT_EQ(heard, (std::vector<std::string>{"kept:blue"}));
  EXPECT_TRUE(car->IsPresetActive(blue));
}

TEST_F(CarObjectTest, ListenerThatSwitchesTheCarOffEndsTheRoundSafely) {
  car->configurationPresets = {red, blue};
  root->SetActive(true);
  std::vector<std::string> heard;
  auto* first = h.scene().CreateObject("first")->AddComponent<ListenerComponent>();
  auto* second = h.scene().CreateObject("second")->AddComponent<ListenerComponent>();
  first->heard = second->heard = &heard;
  // Disabling the car clears its listeners while they are being told.
  first->onHeard = [&] { root->SetActive(false); };
  // Order matters: first switches the car off, and second shows whether the round goes on
  // afterwards.
  car->listeners = decltype(car->listeners)::value_type{first, second};
  car->ActivatePreset(blue);
  // The second listener is still told although the car's own list was cleared during the first
  // call, so the round cannot depend on that list staying in place.
  EXPECT_EQ(heard, (std::vector<std::string>{"first:blue", "second:blue"}));
  EXPECT_FALSE(car->listeners);
}

TEST_F(CarObjectTest, SettingsThatWouldSilentlyDoNothingAreReported) {
  auto* shortPanel = NewPreset<CarCustomPanelPreset>("short_panel", PresetGroups::PANEL_COLOR);
  // Copies the three complete lists, so removing one below leaves panelPreset as it was.
  shortPanel->partsMaterialsArray = panelPreset->partsMaterialsArray;
  shortPanel->partsMaterialsArray.pop_back();  // two lists for three colours
  ConfigurationCategory unnamed;
  // Its group id stays empty. The fixture's two categories come first, which makes this one entry
  // 2 in the warning.
  unnamed.materialGroupParts = {PartsList{{body}}};
  car->configurationGroups.push_back(unnamed);
  car->configurationPresets = {red, blue, green, panelPreset, shortPanel};
  // Made on the spot and not among the offered presets, so default 1 could never be applied.
  car->defaultConfigurationPresets = {red, Exterior("not_offered")};
  root->SetActive(true);
  EXPECT_TRUE(h.log().Contains(LogLevel::Warning, "CarObject on Car: defaultConfigurationPresets/1: expected one of configurationPresets, got not_offered"));
  EXPECT_TRUE(h.log().Contains(LogLevel::Warning, "CarObject on Car: configurationGroups/2/groupId: expected a group id"));
  EXPECT_TRUE(h.log().Contains(LogLevel::Error, "CarObject on Car: configurationPresets/4: panel preset short_panel expected 3 material lists"));
  // Both totals are checked so that no further complaint slips in: one error for the short panel,
  // two warnings for the default and the unnamed category.
  EXPECT_EQ(h.log().Lines(LogLevel::Error).size(), 1u) << "the panel with a list per colour is fine";
  EXPECT_EQ(h.log().Lines(LogLevel::Warning).size(), 2u);
  EXPECT_TRUE(car->IsPresetActive(red)) << "the car is set up all the same";
}

TEST_F(CarObjectTest, ControllersOnInactiveObjectsAreNotCollected) {
  auto* shown = h.scene().CreateObject("Shown", root->transform())->AddComponent<LightmapController>();
  auto* hiddenObj = h.scene().CreateObject("Hidden", root->transform());
  hiddenObj->AddComponent<LightmapController>();
  // Switched off before the car is created, since the controllers are gathered at that time.
  hiddenObj->SetActive(false);
  auto* own = root->AddComponent<LightmapController>();
  root->SetActive(true);
  std::vector<LightmapController*> got;
  for (auto& lm : car->lmControllers) got.push_back(lm.Get());
  // The car's own controller comes before the child's although it was added last, so the order
  // follows the hierarchy and not the time of creation.
  EXPECT_EQ(got, (std::vector<LightmapController*>{own, shown}));
}

TEST(CarInfoProviderRegion, WorldWhateverTheStoredRegion) {
  test::AppFixture f;  // the controller's region lives in a preference store of its own
  // Sets a region other than World and confirms it was stored, so the answer below cannot match by
  // chance.
  f.app->SetRegion("EU");
  ASSERT_EQ(f.app->GetRegion(), "EU");
  CarInfoProvider provider(nullptr);
  EXPECT_EQ(provider.GetRegion(), "World");
}

}  // namespace
}  // namespace showroom
