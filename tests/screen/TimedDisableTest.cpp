#include <gtest/gtest.h>

#include "app/RegisterSystemTypes.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/TestHarness.h"
#include "screen/TimedDisable.h"

namespace showroom {
namespace {

// Half-second frames add up exactly, so the strict comparison is seen as it is.
class TimedDisableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterSystemTypes();
    hint = h.scene().CreateObject("Hint");
    timer = hint->AddComponent<TimedDisable>();
  }
  TestHarness h{0.5f};
  SceneObject* hint = nullptr;
  TimedDisable* timer = nullptr;
};

TEST_F(TimedDisableTest, HidesItsObjectInTheFirstFrameAfterTheTimeHasPassed) {
  EXPECT_FLOAT_EQ(timer->disableTime, 3.f);
  h.Step(6);
  EXPECT_FLOAT_EQ(timer->DisableTimer(), 3.f);
  EXPECT_TRUE(hint->activeSelf());  // exactly 3 s is not more than 3 s
  h.Step();
  EXPECT_FALSE(hint->activeSelf());
}

TEST_F(TimedDisableTest, EveryEnableRestartsTheCount) {
  h.Step(5);
  hint->SetActive(false);
  h.Step(4);  // hidden frames do not count
  hint->SetActive(true);
  EXPECT_FLOAT_EQ(timer->DisableTimer(), 0.f);
  h.Step(6);
  EXPECT_TRUE(hint->activeSelf());
  h.Step();
  EXPECT_FALSE(hint->activeSelf());
  // Shown again (as a pooled object is): the full time again.
  hint->SetActive(true);
  h.Step(6);
  EXPECT_TRUE(hint->activeSelf());
  h.Step();
  EXPECT_FALSE(hint->activeSelf());
}

TEST_F(TimedDisableTest, DisablingTheComponentHidesTheWholeObject) {
  h.Step(2);
  timer->SetEnabled(false);
  EXPECT_FALSE(hint->activeSelf());
  hint->SetActive(true);
  EXPECT_TRUE(hint->activeSelf());  // the component stays off, so nothing hides it now
  h.Step(10);
  EXPECT_TRUE(hint->activeSelf());
}

TEST_F(TimedDisableTest, DestroyingTheObjectOrItsParentWhileShownIsSafe) {
  SceneObject* parent = h.scene().CreateObject("Panel");
  SceneObject* child = h.scene().CreateObject("ChildHint", parent->transform());
  child->AddComponent<TimedDisable>();
  Ref<SceneObject> childRef = child;
  h.Step();
  h.scene().DestroyImmediate(hint);
  h.scene().Destroy(parent);
  h.Step();
  EXPECT_FALSE(childRef);
}

}  // namespace
}  // namespace showroom
