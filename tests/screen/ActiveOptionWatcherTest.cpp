#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/RegisterSystemTypes.h"
#include "config/BasicCarPreset.h"
#include "config/ICarInfoProvider.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/TestHarness.h"
#include "screen/ActiveOptionWatcher.h"
#include "screen/UIEvents.h"

namespace showroom {
namespace {

// One active option per group, set by the test.
class OneOption : public ICarInfoProvider {
 public:
  BasicCarPreset* active = nullptr;
  BasicCarPreset* GetCurrentConfigurationItem(const std::string& g) const override {
    return g == "CAR_EXTERIOR_COLOR" ? active : nullptr;
  }
  std::vector<BasicCarPreset*> GetCarPartsPreset(const std::string&) const override { return {}; }
  std::string GetRegion() const override { return ""; }
  bool IsPresetActive(const BasicCarPreset* b) const override { return b == active; }
  void ActivatePreset(BasicCarPreset* b) override { active = b; }
};

class ActiveOptionWatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterSystemTypes();
    red->partId = "red";
    blue->partId = "blue";
    car.active = red.get();
    panel = h.scene().CreateObject("Panel");
    auto* events = panel->AddComponent<UIEvents>();
    events->onEnable.AddListener(Action<>([this] { ++shown; }));
    events->onDisable.AddListener(Action<>([this] { ++hidden; }));
    watcher = h.scene().CreateObject("Watcher")->AddComponent<ActiveOptionWatcher>();
    watcher->SetProvider(&car);
    watcher->panel = panel;
    shown = hidden = 0;
  }
  TestHarness h;
  OneOption car;
  std::shared_ptr<BasicCarPreset> red = std::make_shared<BasicCarPreset>();
  std::shared_ptr<BasicCarPreset> blue = std::make_shared<BasicCarPreset>();
  SceneObject* panel = nullptr;
  ActiveOptionWatcher* watcher = nullptr;
  int shown = 0, hidden = 0;
};

TEST_F(ActiveOptionWatcherTest, AChangedOptionShowsTheOpenPanelAnewOnceInTheNextFrame) {
  h.Step(3);  // the first frame only notes the option
  EXPECT_EQ(shown, 0);
  car.ActivatePreset(blue.get());
  EXPECT_EQ(shown, 0);  // not at once: in the watcher's next frame
  h.Step();
  EXPECT_EQ(hidden, 1);
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(panel->activeSelf());
  h.Step(5);  // the same option: nothing more
  EXPECT_EQ(shown, 1);
  car.ActivatePreset(red.get());
  h.Step();
  EXPECT_EQ(shown, 2);
  car.ActivatePreset(nullptr);  // no active option counts as a change too
  h.Step();
  EXPECT_EQ(shown, 3);
}

TEST_F(ActiveOptionWatcherTest, AHiddenPanelStaysHiddenOtherGroupsAndNoPanelAreIgnored) {
  h.Step();
  panel->SetActive(false);
  hidden = 0;
  car.ActivatePreset(blue.get());
  h.Step();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(shown, 0);
  panel->SetActive(true);
  shown = 0;

  // Watching the wheels, of which the fake car has none: none differs from the blue seen last,
  // one refresh; after that a colour change is another group's.
  watcher->groupId = "WHEELS";
  h.Step();
  const int afterSwitch = shown;
  EXPECT_EQ(afterSwitch, 1);
  car.ActivatePreset(red.get());
  h.Step(3);
  EXPECT_EQ(shown, afterSwitch);

  watcher->groupId = "CAR_EXTERIOR_COLOR";
  watcher->panel = nullptr;
  car.ActivatePreset(blue.get());
  h.Step(2);  // no panel: nothing to do, no crash
  EXPECT_EQ(shown, afterSwitch);
}

TEST_F(ActiveOptionWatcherTest, ScenesNameItsPanelAndGroup) {
  const TypeDesc* d = TypeRegistry::Get().Find(std::string("ActiveOptionWatcher"));
  ASSERT_NE(d, nullptr);
  EXPECT_NE(d->FindField("panel"), nullptr);
  EXPECT_NE(d->FindField("groupId"), nullptr);
}

}  // namespace
}  // namespace showroom
