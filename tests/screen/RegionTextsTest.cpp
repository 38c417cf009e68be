/*
 * Checks how the region label, the region marks and the localized text react to the region held by
 * the app controller. The fixture gives the controller a temporary preference file and publishes
 * it as the global instance, through which the components find the region. They read it when they
 * are enabled, so each test sets the region first and then enables or re-enables the objects. What
 * they show is then read from the text or from the sprite of the target image.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/AppController.h"
#include "app/RegisterSystemTypes.h"
#include "engine/io/PreferenceStore.h"
#include "engine/platform/TestHarness.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screen/LocalizedText.h"
#include "screen/RegionActiveMark.h"
#include "screen/SetRegionText.h"

namespace showroom {
namespace {

// An app controller that is not started (only its region is wanted), with a preference file of
// its own, and the three region components each on an object of its own.
class RegionTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterSystemTypes();
    Scene::SetActive(&h.scene());
    // The process id keeps test processes running side by side from sharing a file. A leftover
    // with the same name is removed, so each test starts with nothing stored.
    prefsFile = std::filesystem::temp_directory_path() /
                ("showroom-region-test-" + std::to_string(::getpid()) + ".json");
    std::filesystem::remove(prefsFile);
    prefs = std::make_unique<PreferenceStore>(prefsFile);
    AppController::SetPreferenceStore(prefs.get());
    app = h.scene().CreateObject("AppController")->AddComponent<AppController>();
    // Disabled before the first frame is stepped, so the controller does not start up, yet its
    // region can still be set and read.
    app->SetEnabled(false);
    AppController::instance = app;
  }
  void TearDown() override {
    // Both globals point at things the fixture owns, so they are cleared before its members are
    // destroyed.
    AppController::instance = nullptr;
    AppController::SetPreferenceStore(nullptr);
    std::filesystem::remove(prefsFile);
    Scene::SetActive(nullptr);
  }

  // Built inactive so the region is read when the test enables it.
  template <typename T> T* OnLabel(Text** label) {
    // The counter gives each label object its own name. The text is handed back through the
    // pointer, and it is added before the component under test so that it is there when the object
    // is enabled.
    SceneObject* o = h.scene().CreateObject(std::string("Label ") + std::to_string(made++));
    o->SetActive(false);
    *label = o->AddComponent<Text>();
    (*label)->text = "authored";
    return o->AddComponent<T>();
  }
  RegionActiveMark* Mark(const std::string& region) {
    SceneObject* o = h.scene().CreateObject("Mark " + region);
    o->SetActive(false);
    auto* mark = o->AddComponent<RegionActiveMark>();
    mark->targetRegion = region;
    mark->targetImage = o->AddComponent<Image>();
    mark->activeSprite = &active;
    mark->inactiveSprite = &inactive;
    return mark;
  }
  // Switching off first matters: setting an already active object active is no change and would
  // not make it read the region again.
  static void Reenable(Component* c) {
    c->gameObject()->SetActive(false);
    c->gameObject()->SetActive(true);
  }
  // Sprites are compared by address, so the two empty sprites of the fixture are enough to tell
  // the states apart.
  static Sprite* Shown(RegionActiveMark* m) { return m->targetImage->sprite.Get(); }

  TestHarness h{0.0333f};
  std::filesystem::path prefsFile;
  std::unique_ptr<PreferenceStore> prefs;
  AppController* app = nullptr;
  Sprite active, inactive;
  int made = 0;
};

TEST_F(RegionTexts, RegionLabelNamesTheStoredRegion) {
  struct Case {
    const char* stored;  // nullptr: nothing stored
    const char* label;
  };
  // The order matters: the controller is shared by all cases, so the one with nothing stored must
  // come before any that stores a region.
  const Case cases[] = {
      {nullptr, "Region: "},
      {"", "Region: "},
      {"World", "Region: Rest of the World"},
      {"EU", "Region: EU"},
      {"world", "Region: world"},  // only the exact spelling is the rest of the world
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(nothing stored)");
    if (c.stored) app->SetRegion(c.stored);
    Text* label = nullptr;
    // Each case builds a new label, so none can pass on text left by the one before.
    OnLabel<SetRegionText>(&label)->gameObject()->SetActive(true);
    EXPECT_EQ(label->text, c.label);
  }
}

TEST_F(RegionTexts, MarksShowWhetherTheirRegionIsTheStoredOne) {
  RegionActiveMark* eu = Mark("EU");
  RegionActiveMark* world = Mark("World");
  RegionActiveMark* none = Mark("");
  for (auto* m : {eu, world, none}) m->gameObject()->SetActive(true);
  // Nothing stored: only the mark of the empty region is on.
  EXPECT_EQ(Shown(eu), &inactive);
  EXPECT_EQ(Shown(world), &inactive);
  EXPECT_EQ(Shown(none), &active);

  app->SetRegion("eu");  // another spelling matches nothing
  for (auto* m : {eu, world, none}) Reenable(m);
  EXPECT_EQ(Shown(eu), &inactive);
  EXPECT_EQ(Shown(world), &inactive);
  // A stored region that matches no mark still turns off the mark of the empty region.
  EXPECT_EQ(Shown(none), &inactive);

  app->SetRegion("World");
  for (auto* m : {eu, world, none}) Reenable(m);
  EXPECT_EQ(Shown(eu), &inactive);
  EXPECT_EQ(Shown(world), &active);
  EXPECT_EQ(Shown(none), &inactive);
}

TEST_F(RegionTexts, LabelAndMarksFollowARegionChangeOnlyWhenEnabledAgain) {
  app->SetRegion("EU");
  Text* label = nullptr;
  SetRegionText* regionText = OnLabel<SetRegionText>(&label);
  RegionActiveMark* eu = Mark("EU");
  RegionActiveMark* us = Mark("US");
  // The element type is spelt out because the pointers have different types, from which a plain
  // braced list could not deduce one.
  for (Component* c : std::initializer_list<Component*>{regionText, eu, us}) c->gameObject()->SetActive(true);
  ASSERT_EQ(label->text, "Region: EU");
  ASSERT_EQ(Shown(eu), &active);

  app->SetRegion("US");
  // Three frames pass without re-enabling, which would expose a component that polls the region
  // each frame.
  h.Step(3);
  EXPECT_EQ(label->text, "Region: EU") << "an enabled label keeps the region it was enabled with";
  EXPECT_EQ(Shown(eu), &active);
  EXPECT_EQ(Shown(us), &inactive);

  for (Component* c : std::initializer_list<Component*>{regionText, eu, us}) Reenable(c);
  EXPECT_EQ(label->text, "Region: US");
  EXPECT_EQ(Shown(eu), &inactive);
  EXPECT_EQ(Shown(us), &active);
}

TEST_F(RegionTexts, LocalizedTextShowsTheFirstEntryOfTheRegionOrNothing) {
  Text* label = nullptr;
  auto* localized = OnLabel<LocalizedText>(&label);
  // EU appears twice, so the first case also shows that the earlier entry wins.
  localized->localizeItems = {
      {"EU", "Price incl. VAT"},
      {"US", "MSRP"},
      {"EU", "second EU entry"},
      {"World", "Price on request"},
  };
  struct Case {
    const char* region;
    const char* shown;
  };
  const Case cases[] = {
      {"EU", "Price incl. VAT"},
      {"US", "MSRP"},
      {"World", "Price on request"},
      {"", ""},       // no entry: the authored text is cleared
      {"us", ""},     // letter case counts
      {"JP", ""},
  };
  localized->gameObject()->SetActive(true);  // nothing stored yet
  EXPECT_EQ(label->text, "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.region);
    // Overwritten before each case, so an empty result proves that the component cleared the text
    // and did not just leave it alone.
    label->text = "stale";
    app->SetRegion(c.region);
    Reenable(localized);
    EXPECT_EQ(label->text, c.shown);
  }
}

TEST_F(RegionTexts, WithoutAControllerTheRegionIsEmpty) {
  // EU is stored first, so the empty region below comes from the missing controller and not from
  // an empty preference file.
  app->SetRegion("EU");
  AppController::instance = nullptr;
  Text* label = nullptr;
  OnLabel<SetRegionText>(&label)->gameObject()->SetActive(true);
  RegionActiveMark* none = Mark("");
  none->gameObject()->SetActive(true);
  EXPECT_EQ(label->text, "Region: ");
  EXPECT_EQ(Shown(none), &active);
}

TEST_F(RegionTexts, ACopyWritesItsOwnLabel) {
  Text* label = nullptr;
  auto* original = OnLabel<LocalizedText>(&label);
  original->localizeItems = {{"EU", "EU text"}};
  app->SetRegion("EU");
  original->gameObject()->SetActive(true);
  // Marks the original's text after it was filled in. If the copy still pointed at the original's
  // label, enabling it would replace this word with the EU text.
  label->text = "original";
  SceneObject* copy = h.scene().Instantiate(*original->gameObject());
  copy->SetActive(true);
  Text* copyLabel = copy->GetComponent<Text>();
  // The copy must have a text of its own, otherwise the two checks below would look at the same
  // object.
  ASSERT_NE(copyLabel, label);
  EXPECT_EQ(copyLabel->text, "EU text");
  EXPECT_EQ(label->text, "original");
}

}  // namespace
}  // namespace showroom
