/*
 * Records the order in which UIEvents fires its awake, enable and disable lists while its object
 * and the component itself are switched on and off. The listeners append words to fired, and Take
 * reads them back between the steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/RegisterSystemTypes.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/TestHarness.h"
#include "screen/UIEvents.h"

namespace showroom {
namespace {

class UIEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterSystemTypes();
    panel = h.scene().CreateObject("Panel");
    panel->SetActive(false);
    // Added while the panel is inactive, so the listeners below are in place before the first
    // activation fires awake.
    events = panel->AddComponent<UIEvents>();
    events->onAwake.AddListener(Action<>([this] { fired.push_back("awake"); }));
    events->onEnable.AddListener(Action<>([this] { fired.push_back("enable"); }));
    events->onDisable.AddListener(Action<>([this] { fired.push_back("disable"); }));
  }
  // Returns the words and leaves the list empty, so each check sees just what happened since the
  // previous one.
  std::vector<std::string> Take() { return std::exchange(fired, {}); }

  TestHarness h;
  SceneObject* panel = nullptr;
  UIEvents* events = nullptr;
  std::vector<std::string> fired;
};

TEST_F(UIEventsTest, ListsFollowCreationEnableAndDisable) {
  using V = std::vector<std::string>;
  EXPECT_TRUE(Take().empty());  // not created while its object was never active
  panel->SetActive(true);
  EXPECT_EQ(Take(), (V{"awake", "enable"}));
  panel->SetActive(false);
  EXPECT_EQ(Take(), V{"disable"});
  panel->SetActive(true);
  EXPECT_EQ(Take(), V{"enable"});  // created once only
  events->SetEnabled(false);
  EXPECT_EQ(Take(), V{"disable"});
  events->SetEnabled(true);
  EXPECT_EQ(Take(), V{"enable"});
  h.Step(3);
  EXPECT_TRUE(Take().empty());
}

TEST_F(UIEventsTest, ADisabledComponentIsStillCreated) {
  events->SetEnabled(false);
  panel->SetActive(true);
  // The object became active but the component is off, hence awake without enable.
  EXPECT_EQ(Take(), std::vector<std::string>{"awake"});
}

}  // namespace
}  // namespace showroom
