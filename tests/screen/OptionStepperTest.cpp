/*
 * Steps a configuration option forwards and backwards against a fake car that logs each activation
 * in order. The stepper gets the car through SetProvider, asks it for the group's options and the
 * current one, and activates its choice on it. The tests read that log to see which option was
 * picked and whether the panel colour followed. The region and the active option are plain fields
 * of the car, so each case can set its starting point directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/RegisterSystemTypes.h"
#include "config/BasicCarPreset.h"
#include "config/ICarInfoProvider.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/TestHarness.h"
#include "screen/OptionStepper.h"

namespace showroom {
namespace {

// A car with colours c0..c4 (c2 only in the US) and one panel colour; notes every activation.
class FakeCar : public ICarInfoProvider {
 public:
  std::vector<std::shared_ptr<BasicCarPreset>> colours;
  std::shared_ptr<BasicCarPreset> panel = Make("panel", "PANEL_COLOR", "*");
  BasicCarPreset* active = nullptr;
  std::string region = "EU";
  std::vector<std::string> activated;

  FakeCar() {
    // Only index 2 is limited to the US, which leaves Europe with c0, c1, c3 and c4.
    for (int i = 0; i < 5; ++i) colours.push_back(Make("c" + std::to_string(i), "CAR_EXTERIOR_COLOR", i == 2 ? "US" : "*"));
  }
  static std::shared_ptr<BasicCarPreset> Make(const std::string& id, const std::string& group, const std::string& regions) {
    auto p = std::make_shared<BasicCarPreset>();
    p->partId = id;
    p->groupId = group;
    p->availableRegions = regions;
    return p;
  }
  BasicCarPreset* GetCurrentConfigurationItem(const std::string& g) const override {
    // The panel group always has its one option active; any other group reports the exterior
    // colour.
    return g == "PANEL_COLOR" ? panel.get() : active;
  }
  // Lists c2 in every region, so leaving it out in Europe is up to the stepper and not to this
  // fake.
  std::vector<BasicCarPreset*> GetCarPartsPreset(const std::string& g) const override {
    std::vector<BasicCarPreset*> out;
    if (g == "CAR_EXTERIOR_COLOR")
      for (auto& c : colours) out.push_back(c.get());
    if (g == "PANEL_COLOR") out.push_back(panel.get());
    return out;
  }
  std::string GetRegion() const override { return region; }
  bool IsPresetActive(const BasicCarPreset* b) const override { return b == active || b == panel.get(); }
  void ActivatePreset(BasicCarPreset* b) override {
    // Logged before the group is looked at, so applying an option that is already active shows up
    // too. The preset must not be null.
    activated.push_back(b->partId);
    if (b->groupId == "CAR_EXTERIOR_COLOR") active = b;
  }
};

class OptionStepperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterSystemTypes();
    stepper = h.scene().CreateObject("Stepper")->AddComponent<OptionStepper>();
    stepper->SetProvider(&car);
  }
  TestHarness h;
  FakeCar car;
  OptionStepper* stepper = nullptr;
};

TEST_F(OptionStepperTest, StepsThroughTheOfferedOptionsWrappingAtBothEnds) {
  // A from of -1 stands for no active option; otherwise it indexes the colours, with c2 counted
  // even where it is not offered. In Europe, 3 by -1 passes over c2 and gives c1, while the US
  // gives c2.
  struct Case { std::string region; int from; int direction; std::string to; };
  const Case cases[] = {
      {"EU", 0, 1, "c1"},  {"EU", 1, 1, "c3"},  // c2 is not offered in Europe: skipped
      {"US", 1, 1, "c2"},  {"EU", 4, 1, "c0"},  // past the last: the first
      {"EU", 0, -1, "c4"}, {"EU", 3, -1, "c1"}, {"US", 3, -1, "c2"},
      {"EU", -1, 1, "c0"}, {"EU", -1, -1, "c4"},  // nothing active yet: the first, or going back the last
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.region << " from " << c.from << " by " << c.direction);
    car.region = c.region;
    car.active = c.from < 0 ? nullptr : car.colours[c.from].get();
    // All cases share one car, so the log of the previous case has to go first.
    car.activated.clear();
    stepper->Step(c.direction);
    ASSERT_FALSE(car.activated.empty());
    // Only the first entry is compared, because an exterior colour is followed by the panel
    // colour.
    EXPECT_EQ(car.activated.front(), c.to);
  }
}

TEST_F(OptionStepperTest, AnExteriorColourBringsThePanelColourAlongOtherGroupsDoNot) {
  car.active = car.colours[0].get();
  stepper->Next();
  // The order counts: the exterior colour is activated first, then the panel colour.
  EXPECT_EQ(car.activated, (std::vector<std::string>{"c1", "panel"}));

  car.activated.clear();
  stepper->groupId = "PANEL_COLOR";  // one panel option, already active: it is applied once, alone
  // With a single option, stepping back wraps round to the same one, which is still activated.
  stepper->Previous();
  EXPECT_EQ(car.activated, std::vector<std::string>{"panel"});
}

TEST_F(OptionStepperTest, NothingHappensWithoutOptionsAProviderOrADirection) {
  stepper->groupId = "WHEELS";  // the car lists none
  stepper->Next();
  stepper->groupId = "CAR_EXTERIOR_COLOR";
  // The group has options again here, so the zero direction alone must prevent an activation.
  stepper->Step(0);
  EXPECT_TRUE(car.activated.empty());
  // The car is only detached, not destroyed, so its log can still show that nothing reached it.
  stepper->SetProvider(nullptr);  // and no application controller in this scene
  stepper->Next();
  EXPECT_TRUE(car.activated.empty());
}

TEST_F(OptionStepperTest, ScenesNameItsGroupAndOperations) {
  const TypeDesc* d = TypeRegistry::Get().Find(std::string("OptionStepper"));
  ASSERT_NE(d, nullptr);
  for (const char* m : {"Step", "Next", "Previous"}) EXPECT_NE(d->FindMethod(m), nullptr) << m;
  auto made = d->create();
  // A fresh instance starts on the exterior colour group, which is why most tests here never set
  // one.
  EXPECT_EQ(dynamic_cast<OptionStepper*>(made.get())->groupId, "CAR_EXTERIOR_COLOR");
}

}  // namespace
}  // namespace showroom
