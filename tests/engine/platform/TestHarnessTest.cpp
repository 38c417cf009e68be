/*
 * Drives scenes through TestHarness in fixed steps and checks what a component or a test can
 * observe afterwards. A scripted input run is recorded by a watcher component, one string per
 * Update, so the expected list reads as a timeline of the script. The other tests cover the clock
 * with its frame count and the capture of log lines.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "engine/platform/TestHarness.h"

using namespace showroom;
using ::testing::ElementsAre;

namespace {

const char* PhaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began: return "Began";
    case TouchPhase::Moved: return "Moved";
    case TouchPhase::Stationary: return "Stationary";
    case TouchPhase::Ended: return "Ended";
    case TouchPhase::Canceled: return "Canceled";
  }
  return "?";
}

// Reads the touch list in Update, as the system's camera and placement components do.
class TouchWatcher : public Component {
 public:
  std::vector<std::string> seen;
  void Update() override {
    const Input& in = Input::Current();
    std::string frame;
    for (int i = 0; i < in.touchCount(); ++i) {
      const Touch& t = in.GetTouch(i);
      frame += std::to_string(t.fingerId) + PhaseName(t.phase) + " ";
    }
    if (in.GetKeyDown("Escape")) frame += "Escape ";
    seen.push_back(frame);
  }
};

TEST(TestHarnessTest, ScriptedTouchesReachComponentsWithPhasesPerFrame) {
  TestHarness h(0.1f);
  std::string error;
  auto script = ScriptedInputSource::Parse(
      "1 down 0 100 100\n"
      "2 move 0 120 100\n"
      "3 down 1 300 300\n"
      "4 up 0\n"
      "5 up 1\n"
      "5 key Escape\n",
      "inline", error);
  ASSERT_TRUE(script) << error;
  h.SetScript(*script);
  auto* w = h.scene().CreateObject("watcher")->AddComponent<TouchWatcher>();
  // Seven steps run frames 0 to 6, and the leading number of a script line is its frame. Finger 0
  // has no line for frame 3, so it reports Stationary there. An Ended touch stays listed for its
  // own frame and is gone in the next, which leaves frame 6 empty.
  h.Step(7);
  EXPECT_THAT(w->seen, ElementsAre("", "0Began ", "0Moved ", "0Stationary 1Began ", "0Ended 1Stationary ",
                                   "1Ended Escape ", ""));
}

TEST(TestHarnessTest, FixedFrameTimeAndStepUntil) {
  TestHarness h(0.25f);
  h.Step(4);
  // 4 * 0.25 is exact in binary.
  EXPECT_DOUBLE_EQ(Time::time, 1.0);
  EXPECT_EQ(Time::frameCount, 4);
  int n = 0;
  EXPECT_TRUE(h.StepUntil([&] { return Time::frameCount >= 10; }));
  EXPECT_EQ(Time::frameCount, 10);
  // The predicate needs 101 calls to hold, so the limit of 5 ends the wait with false.
  EXPECT_FALSE(h.StepUntil([&] { return ++n > 100; }, 5));
}

TEST(TestHarnessTest, CapturesLogLines) {
  TestHarness h;
  Log::Warning(Fmt("PrepareForMobile called with parameter: {0}", true));
  EXPECT_TRUE(h.log().Contains(LogLevel::Warning, "PrepareForMobile called with parameter: True"));
}

}  // namespace
