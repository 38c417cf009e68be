/*
 * Checks what choosing a menu option does to the car, through ApplyMenuOption and the
 * OptionActivateCallback that buttons carry. The fixture gives the car two presets in each of
 * three groups and attaches a probe that records every change the car reports. A typical test
 * clears the probe, applies an option, then compares the recorded order and asks the controller
 * which presets are active. An exterior colour is expected to be followed by the active panel
 * colour, so the order of the records matters.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AppController.h"
#include "app/EventManager.h"
#include "app/RegisterSystemTypes.h"
#include "config/CarObject.h"
#include "config/IConfigurationChangedListener.h"
#include "config/OuterCarPartsPreset.h"
#include "config/PresetGroups.h"
#include "engine/io/PreferenceStore.h"
#include "engine/platform/TestHarness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "menu/ButtonGroupItemUniversal.h"
#include "menu/OptionActivateCallback.h"

namespace showroom::test {
namespace {

// Hears every preset the car applies, in order ("-" for none).
struct AppliedProbe : Component, IConfigurationChangedListener {
  std::vector<std::string> applied;
  // A null preset is recorded as "-", so a report without a preset still leaves an entry that
  // tests can compare.
  void HandleConfigurationChange(BasicCarPreset* bcp) override { applied.push_back(bcp ? bcp->name : "-"); }
};

// An app controller (not started) whose current car offers two exterior colours, two panel
// colours and two wheels, with red, panel A and wheel A active.
class OptionActivateCallbackTest : public ::testing::Test {
 protected:
  OptionActivateCallbackTest() {
    RegisterSystemTypes();
    Scene::SetActive(&h.scene());
    prefsFile = std::filesystem::temp_directory_path() / ("showroom-menu-option-" + std::to_string(::getpid()) + ".json");
    std::filesystem::remove(prefsFile);
    prefs = std::make_unique<PreferenceStore>(prefsFile);
    AppController::SetPreferenceStore(prefs.get());

    // The order of these calls fixes the indices in `presets`. A later test erases index 1 and
    // relies on that being blue.
    red = Preset("red", PresetGroups::CAR_EXTERIOR_COLOR);
    blue = Preset("blue", PresetGroups::CAR_EXTERIOR_COLOR);
    panelA = Preset("panelA", PresetGroups::PANEL_COLOR);
    panelB = Preset("panelB", PresetGroups::PANEL_COLOR);
    wheelA = Preset("wheelA", PresetGroups::WHEELS);
    wheelB = Preset("wheelB", PresetGroups::WHEELS);

    SceneObject* carObject = h.scene().CreateObject("Car");
    // Inactive while it is filled, so the presets and defaults are complete when activation
    // applies them.
    carObject->SetActive(false);
    car = carObject->AddComponent<CarObject>();
    for (auto& p : presets) car->configurationPresets.emplace_back(p.get());
    car->defaultConfigurationPresets = {red, panelA, wheelA};
    carObject->SetActive(true);
    probe = h.scene().CreateObject("Probe")->AddComponent<AppliedProbe>();
    // Attached after the car was activated, so the defaults applied there do not show up in the
    // probe.
    car->listeners = std::vector<InterfaceRef<IConfigurationChangedListener>>{InterfaceRef<IConfigurationChangedListener>(probe)};

    SceneObject* appObject = h.scene().CreateObject("AppController");
    appObject->SetActive(false);  // no platform preparation or car loading here
    app = appObject->AddComponent<AppController>();
    app->currentCarGameobject = carObject;
    app->currentCar = car;
    // The object stays inactive, so the instance is set by hand. ApplyMenuOption does nothing
    // without it.
    AppController::instance = app;
  }
  ~OptionActivateCallbackTest() override {
    // The statics are cleared before the members are destroyed, so none of them is left pointing
    // at the store or the scene of a finished test.
    AppController::instance = nullptr;
    AppController::SetPreferenceStore(nullptr);
    std::filesystem::remove(prefsFile);
    Scene::SetActive(nullptr);
  }

  OuterCarPartsPreset* Preset(const std::string& name, const std::string& group) {
    auto p = std::make_shared<OuterCarPartsPreset>();
    p->name = name;
    p->partId = name;
    p->groupId = group;
    presets.push_back(p);
    return p.get();
  }

  TestHarness h;
  std::filesystem::path prefsFile;
  std::unique_ptr<PreferenceStore> prefs;
  // The only owner of the presets, since the car is given raw pointers. Erasing an entry therefore
  // destroys that preset.
  std::vector<std::shared_ptr<OuterCarPartsPreset>> presets;
  OuterCarPartsPreset *red, *blue, *panelA, *panelB, *wheelA, *wheelB;
  CarObject* car = nullptr;
  AppliedProbe* probe = nullptr;
  AppController* app = nullptr;
};

TEST_F(OptionActivateCallbackTest, ExteriorColourReappliesTheActivePanel) {
  // Panel B replaces the default panel A, so the expectation below tells the currently active
  // panel from the default one.
  app->ActivatePreset(panelB);
  // Drops the record of activating panel B, which would otherwise come first in the comparison.
  probe->applied.clear();
  OptionActivateCallback(blue)();
  EXPECT_EQ(probe->applied, (std::vector<std::string>{"blue", "panelB"}));
  EXPECT_TRUE(app->IsPresetActive(blue));
  EXPECT_TRUE(app->IsPresetActive(panelB));
  EXPECT_TRUE(app->IsPresetActive(wheelA));
}

TEST_F(OptionActivateCallbackTest, OtherGroupsApplyOnlyThemselves) {
  // Red comes last on purpose: the check after the loop sees only the final pass, and by then
  // panel B has been made active by the pass before it.
  for (BasicCarPreset* p : std::initializer_list<BasicCarPreset*>{wheelB, panelB, red}) {
    SCOPED_TRACE(p->name);
    probe->applied.clear();
    ApplyMenuOption(p);
    ASSERT_FALSE(probe->applied.empty());
    EXPECT_EQ(probe->applied.front(), p->name);
    EXPECT_TRUE(app->IsPresetActive(p));
  }
  EXPECT_EQ(probe->applied, (std::vector<std::string>{"red", "panelB"})) << "red is an exterior colour";
}

TEST_F(OptionActivateCallbackTest, WithoutAnActivePanelTheColourStillApplies) {
  // Removes the entry for the active panel, so the second application that follows an exterior
  // colour has no preset to pass on and the probe records "-".
  car->currentActiveParts.erase(PresetGroups::PANEL_COLOR);
  probe->applied.clear();
  ApplyMenuOption(blue);
  EXPECT_TRUE(app->IsPresetActive(blue));
  EXPECT_EQ(probe->applied, (std::vector<std::string>{"blue", "-"})) << "the car is told that nothing changed";
}

// The region filters which options get a button; an option that has one applies in any region.
TEST_F(OptionActivateCallbackTest, ApplyingDoesNotDependOnTheRegion) {
  blue->availableRegions = "EU";
  for (const char* region : {"", "EU", "US"}) {
    SCOPED_TRACE(region);
    app->SetRegion(region);
    ASSERT_EQ(app->GetRegion(), region);
    // Red is restored in every pass. Otherwise blue would still be active from the pass before,
    // and the last check would hold even if nothing had been applied.
    app->ActivatePreset(red);
    ASSERT_TRUE(app->IsPresetActive(red));
    ApplyMenuOption(blue);
    EXPECT_TRUE(app->IsPresetActive(blue));
  }
}

TEST_F(OptionActivateCallbackTest, NothingHappensWithoutAControllerOrOnceThePresetIsGone) {
  // Made while a controller exists but called after it is gone, which shows that the callback
  // looks up the instance when it runs and not when it is made.
  Action<> forBlue = OptionActivateCallback(blue);
  AppController::instance = nullptr;
  probe->applied.clear();
  forBlue();
  ApplyMenuOption(wheelB);
  EXPECT_TRUE(probe->applied.empty());

  // With the controller back, the missing preset is the only thing left that can stop the
  // callback.
  AppController::instance = app;
  // `blue` must not be used after this; the callback has to notice by itself that its preset no
  // longer exists.
  presets.erase(presets.begin() + 1);  // blue's owner lets it go
  forBlue();
  EXPECT_TRUE(probe->applied.empty());
  EXPECT_TRUE(app->IsPresetActive(red));
}

// The whole way from a tap on a level-1 option to the car.
TEST_F(OptionActivateCallbackTest, ALevelOneOptionButtonReachesTheCar) {
  // Cleared first, so the bus created next does not meet an instance from an earlier test.
  EventManager::eventManager = nullptr;
  h.scene().CreateObject("Events")->AddComponent<EventManager>();
  SceneObject* row = h.scene().CreateObject("Row");
  std::vector<ButtonGroupItemUniversal*> buttons;
  for (BasicCarPreset* p : std::initializer_list<BasicCarPreset*>{red, blue}) {
    SceneObject* o = h.scene().CreateObject(p->name, row->transform());
    o->AddComponent<Image>();
    o->AddComponent<Button>();
    h.scene().CreateObject("Highlight", o->transform());
    auto* b = o->AddComponent<ButtonGroupItemUniversal>();
    // Both buttons belong to the same group, as the options of one row do.
    b->buttonGroupId = 0;
    b->SetActivateEvent(OptionActivateCallback(p));
    buttons.push_back(b);
  }
  EventManager::TriggerEvent("MenuLevelOne");
  // Cleared after the announcement, so only what the press itself causes is compared.
  probe->applied.clear();
  buttons[1]->GetComponent<Button>()->Press();
  // Panel A is still active from the defaults, so it is the panel applied again after blue.
  EXPECT_EQ(probe->applied, (std::vector<std::string>{"blue", "panelA"}));
  EXPECT_TRUE(app->IsPresetActive(blue));
  EventManager::eventManager = nullptr;
}

}  // namespace
}  // namespace showroom::test
