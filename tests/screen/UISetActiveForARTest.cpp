#include <gtest/gtest.h>

#include "screen/UISetActiveForAR.h"
#include "tests/app/AppFixture.h"

namespace showroom {
namespace {

using test::AppFixture;

struct Flags {
  bool menu = false, nextPrev = false, onlyAR = false, onlySimple = false;
};

// An element with the flags, enabled after the controller has (or has not) started.
SceneObject* Element(AppFixture& f, Flags fl) {
  SceneObject* o = f.h.scene().CreateObject("Element");
  o->SetActive(false);
  auto* c = o->AddComponent<UISetActiveForAR>();
  c->itIsMenuButton = fl.menu;
  c->itIsNextPrevButtons = fl.nextPrev;
  c->showItOnlyInAR = fl.onlyAR;
  c->showItOnlyInSimple = fl.onlySimple;
  o->SetActive(true);
  return o;
}

// Each flag alone, and none, on the three kinds of start-up: no AR support (simple mode), AR
// support in AR mode, AR support with simple mode forced.
TEST(UISetActiveForAR, HidesByModeAndSupportOnEnable) {
  struct Device {
    const char* provider;
    bool forced;
  };
  struct Case {
    const char* name;
    Flags flags;
    bool visibleNoAR, visibleAR, visibleForcedSimple;
  };
  const Device devices[] = {{"unsupported", false}, {"simulated", false}, {"simulated", true}};
  const Case cases[] = {
      {"none", {}, true, true, true},
      {"itIsMenuButton", {.menu = true}, false, true, true},
      {"itIsNextPrevButtons", {.nextPrev = true}, true, false, true},
      {"showItOnlyInAR", {.onlyAR = true}, false, true, false},
      {"showItOnlyInSimple", {.onlySimple = true}, true, false, true},
      {"menu and only in AR", {.menu = true, .onlyAR = true}, false, true, false},
  };
  for (int d = 0; d < 3; ++d) {
    AppFixture f(devices[d].provider);
    f.app->forcedSimpleMode = devices[d].forced;
    f.StartApp();
    ASSERT_EQ(f.app->ARAvailable(), d != 0);
    ASSERT_EQ(f.app->SimpleMode(), d != 1);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(devices[d].provider) + (devices[d].forced ? " forced, " : ", ") + c.name);
      bool expected = d == 0 ? c.visibleNoAR : d == 1 ? c.visibleAR : c.visibleForcedSimple;
      EXPECT_EQ(Element(f, c.flags)->activeSelf(), expected);
    }
  }
}

// Before the start-up check both flags are still false: no AR support and AR mode at once.
TEST(UISetActiveForAR, BeforeTheStartUpCheckCountsAsNoSupportAndARMode) {
  AppFixture f("simulated");
  f.app->gameObject()->SetActive(true);  // the controller exists; its start-up has not run
  ASSERT_EQ(AppController::instance.Get(), f.app);
  ASSERT_FALSE(f.app->ARAvailable());
  ASSERT_FALSE(f.app->SimpleMode());
  EXPECT_FALSE(Element(f, {.menu = true})->activeSelf());
  EXPECT_FALSE(Element(f, {.nextPrev = true})->activeSelf());
  EXPECT_FALSE(Element(f, {.onlySimple = true})->activeSelf());
  EXPECT_TRUE(Element(f, {.onlyAR = true})->activeSelf());
  EXPECT_TRUE(Element(f, {})->activeSelf());
}

// Decided at every enable, never showing anything itself.
TEST(UISetActiveForAR, DecidesAgainAtEveryEnableAndNeverShows) {
  AppFixture f("simulated");
  f.StartApp();
  ASSERT_FALSE(f.app->SimpleMode());
  SceneObject* o = Element(f, {.onlySimple = true});
  EXPECT_FALSE(o->activeSelf());
  o->SetActive(true);
  EXPECT_FALSE(o->activeSelf()) << "hidden again when activated in the wrong mode";

  f.app->SwitchToSimpleMode();
  f.h.Step(10);
  ASSERT_TRUE(f.app->SimpleMode());
  EXPECT_FALSE(o->activeSelf()) << "a mode change alone shows nothing";
  o->SetActive(true);
  EXPECT_TRUE(o->activeSelf());
}

}  // namespace
}  // namespace showroom
