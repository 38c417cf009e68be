#include "app/ShownWhileGroupActive.h"

#include <gtest/gtest.h>

#include "tests/app/AppFixture.h"

namespace showroom {
namespace {

// The app of AppFixture: its car's exterior colour defaults to red, and it has no wheels group.
class ShownWhileGroupActiveTest : public ::testing::Test, public test::AppFixture {
 protected:
  ShownWhileGroupActive* Watch(const char* group, SceneObject* target) {
    auto* w = h.scene().CreateObject("Watcher")->AddComponent<ShownWhileGroupActive>();
    w->groupId = group;
    w->target = target;
    return w;
  }
};

TEST_F(ShownWhileGroupActiveTest, TheTargetShowsWhileTheGroupHasAnActivePresetOnly) {
  SceneObject* colour = h.scene().CreateObject("ColourButton");
  SceneObject* wheels = h.scene().CreateObject("WheelButton");
  Watch(PresetGroups::CAR_EXTERIOR_COLOR, colour);
  Watch(PresetGroups::WHEELS, wheels);
  // No car yet: nothing is active.
  h.Step(1);
  EXPECT_FALSE(colour->activeSelf());
  EXPECT_FALSE(wheels->activeSelf());

  StartApp();
  ASSERT_TRUE(app->currentCar);
  EXPECT_TRUE(colour->activeSelf());
  EXPECT_FALSE(wheels->activeSelf());

  // The car goes: nothing is active any more.
  app->DisablePlaceable();
  h.Step(2);
  EXPECT_FALSE(colour->activeSelf());
}

}  // namespace
}  // namespace showroom
