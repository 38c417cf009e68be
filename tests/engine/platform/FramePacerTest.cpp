#include "engine/platform/FramePacer.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"

namespace showroom {
namespace {

class FramePacerTest : public ::testing::Test {
 protected:
  void TearDown() override { Application::Reset(); }
};

TEST_F(FramePacerTest, DefaultRateIsSixtyWhenUnset) {
  Application::targetFrameRate = -1;
  EXPECT_DOUBLE_EQ(FramePacer::Interval(), 1.0 / 60.0);
  Application::targetFrameRate = 0;
  EXPECT_DOUBLE_EQ(FramePacer::Interval(), 1.0 / 60.0);
  Application::targetFrameRate = 30;
  EXPECT_DOUBLE_EQ(FramePacer::Interval(), 1.0 / 30.0);
}

TEST_F(FramePacerTest, WaitsOutTheRestOfEachInterval) {
  Application::targetFrameRate = 50;  // 20 ms
  FramePacer pacer;
  pacer.Restart(0.0);
  EXPECT_NEAR(pacer.WaitAfterFrame(0.005), 0.015, 1e-9);  // a 5 ms frame waits 15 ms
  // The schedule holds: the next deadline is 40 ms whatever this frame took.
  EXPECT_NEAR(pacer.WaitAfterFrame(0.030), 0.010, 1e-9);
  // A slow frame past its deadline does not wait.
  EXPECT_DOUBLE_EQ(pacer.WaitAfterFrame(0.075), 0.0);
}

TEST_F(FramePacerTest, FarBehindDropsTheBacklogInsteadOfSprinting) {
  Application::targetFrameRate = 50;
  FramePacer pacer;
  pacer.Restart(0.0);
  EXPECT_DOUBLE_EQ(pacer.WaitAfterFrame(1.0), 0.0);  // a one-second stall
  // Paced again from the stall on, not 49 frames with no wait.
  EXPECT_NEAR(pacer.WaitAfterFrame(1.001), 0.019, 1e-9);
}

TEST_F(FramePacerTest, RateChangesTakeEffectOnTheNextFrame) {
  Application::targetFrameRate = 10;
  FramePacer pacer;
  pacer.Restart(0.0);
  EXPECT_NEAR(pacer.WaitAfterFrame(0.0), 0.1, 1e-9);
  Application::targetFrameRate = 20;
  EXPECT_NEAR(pacer.WaitAfterFrame(0.1), 0.05, 1e-9);
}

}  // namespace
}  // namespace showroom
