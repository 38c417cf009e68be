/*
 * Checks that SelfDestroy adds up the time of active frames and destroys its object once the sum
 * reaches destroyTime. Each harness step lasts half a second, so expected times are step counts
 * times 0.5.
 */
#include <gtest/gtest.h>

#include "app/RegisterSystemTypes.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/TestHarness.h"
#include "screen/SelfDestroy.h"

namespace showroom {
namespace {

class SelfDestroyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterSystemTypes();
    SceneObject* o = h.scene().CreateObject("Effect");
    destroyer = o->AddComponent<SelfDestroy>();
    effect = o;
  }
  TestHarness h{0.5f};
  // Turns false once the object is destroyed; destroyer dangles from then on.
  Ref<SceneObject> effect;
  SelfDestroy* destroyer = nullptr;
};

TEST_F(SelfDestroyTest, DestroysItsObjectInTheFirstFrameTheTimeHasPassed) {
  EXPECT_FLOAT_EQ(destroyer->destroyTime, 5.f);
  h.Step(9);
  ASSERT_TRUE(effect);
  EXPECT_FLOAT_EQ(destroyer->DestroyTimer(), 4.5f);
  h.Step();  // exactly 5 s: this frame
  EXPECT_FALSE(effect);
}

TEST_F(SelfDestroyTest, TheCountIsNeverResetAndOnlyActiveFramesCount) {
  h.Step(6);
  effect->SetActive(false);
  h.Step(20);
  ASSERT_TRUE(effect);
  effect->SetActive(true);
  // 6 x 0.5 s; four more active frames reach 5 s.
  EXPECT_FLOAT_EQ(destroyer->DestroyTimer(), 3.f);
  h.Step(3);
  ASSERT_TRUE(effect);
  h.Step();
  EXPECT_FALSE(effect);
}

}  // namespace
}  // namespace showroom
