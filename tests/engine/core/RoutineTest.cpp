/*
 * Exercises routines owned by a component and the things they can wait for: a frame, scaled
 * seconds, an async operation or another routine. Runner's routines write to a trace, often with
 * the frame number, so a test sees when a routine resumed as well as in what order. A body runs at
 * once up to its first wait, and Step drives it from there. Stopping it, deactivating its object
 * or destroying its object ends it, while disabling only the component does not.
 */
#include "CoreFixture.h"

using namespace showroom;
using namespace showroom::test;
using ::testing::ElementsAre;

namespace {

// The operation finishes only when a test sets done, which fixes the frame in which a waiting
// routine may resume.
struct FakeLoad : AsyncOperation {
  bool done = false;
  bool IsDone() const override { return done; }
  float Progress() const override { return done ? 1.f : 0.5f; }
};

class Runner : public Component {
 public:
  std::vector<std::string> trace;
  // Not owned. It must be set before Loading starts, because the routine dereferences it straight
  // away, and must outlive the wait.
  FakeLoad* load = nullptr;

  Routine Frames(int n) {
    trace.push_back("begin");
    for (int i = 0; i < n; ++i) {
      co_await WaitFrame();
      trace.push_back("frame " + std::to_string(Time::frameCount));
    }
    // No wait follows the last frame entry, so "end" is written in that same frame.
    trace.push_back("end");
  }
  Routine Seconds(float s) {
    trace.push_back("wait");
    co_await WaitSeconds(s);
    trace.push_back("after " + std::to_string(Time::frameCount));
  }
  Routine Loading() {
    co_await WaitAsync(*load);
    trace.push_back("loaded " + std::to_string(Time::frameCount));
  }
  Routine Parent() {
    trace.push_back("parent start");
    // The child runs to its own first wait inside StartCoroutine, so "begin" directly follows
    // "parent start". The parent resumes in the frame in which the child ends.
    co_await StartCoroutine(Frames(2));
    trace.push_back("parent after child " + std::to_string(Time::frameCount));
  }
  Routine Forever() {
    for (;;) {
      co_await WaitFrame();
      trace.push_back("tick");
    }
  }
  // The label is taken by value so that the coroutine keeps its own copy across the wait. A
  // reference could outlive the caller's string.
  Routine Named(std::string label) {
    trace.push_back("named " + label);
    co_await WaitFrame();
    trace.push_back("named again " + label);
  }
  Routine StopsItself() {
    trace.push_back("before");
    // The body is still executing here, so its state has to survive the call. It carries on to the
    // next wait and is not resumed from there.
    StopCoroutine("StopsItself");
    co_await WaitFrame();
    trace.push_back("never");
  }
};

class RoutineTest : public CoreTest {
 protected:
  RoutineTest() {
    // The registry outlives a single test, so registration happens once. Only routines started or
    // stopped by name are listed; the others are passed in as Routine objects.
    if (!TypeRegistry::Get().Find<Runner>())
      Register<Runner>("Runner")
          .Base<Component>()
          .Coroutine("Forever", &Runner::Forever)
          .Coroutine("Named", &Runner::Named)
          .Coroutine("StopsItself", &Runner::StopsItself);
    runner = scene().CreateObject("runner")->AddComponent<Runner>();
  }
  Runner* runner;
};

TEST_F(RoutineTest, RunsSynchronouslyToFirstWaitThenOncePerFrame) {
  auto h = runner->StartCoroutine(runner->Frames(3));
  EXPECT_THAT(runner->trace, ElementsAre("begin"));
  EXPECT_TRUE(h.IsRunning());
  // Three waits take three frames, and the routine finishes within the third, so the handle
  // already reports it as not running.
  Step(3);
  EXPECT_THAT(runner->trace, ElementsAre("begin", "frame 1", "frame 2", "frame 3", "end"));
  EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, ScaledSecondsWaits) {
  struct Case {
    float scale, seconds;
    int resumeFrame;  // frame number in which the routine resumes, dt 0.1
  };
  // A frame adds 0.1 times the scale. At scale 0.5 that is 0.05, so 0.5 seconds take 10 frames; at
  // scale 2 it is 0.2, so 1 second takes 5. A wait of zero still costs one frame.
  for (auto c : {Case{1.f, 0.5f, 5}, Case{0.5f, 0.5f, 10}, Case{1.f, 0.f, 1}, Case{2.f, 1.f, 5}}) {
    // Restarting the clock makes resumeFrame count from the start of each case.
    Time::Reset();
    Time::timeScale = c.scale;
    runner->trace.clear();
    runner->StartCoroutine(runner->Seconds(c.seconds));
    Step(12);
    EXPECT_THAT(runner->trace, ElementsAre("wait", "after " + std::to_string(c.resumeFrame)))
        << "scale " << c.scale << " seconds " << c.seconds;
  }
}

TEST_F(RoutineTest, WaitsForAsyncOperationAndOtherRoutine) {
  FakeLoad load;
  runner->load = &load;
  runner->StartCoroutine(runner->Loading());
  // Three frames pass with the load unfinished, so the resume falls in frame 4. The second half of
  // the test goes on from there with frames 5 and 6.
  Step(3);
  EXPECT_TRUE(runner->trace.empty());
  load.done = true;
  Step(1);
  EXPECT_THAT(runner->trace, ElementsAre("loaded 4"));

  runner->trace.clear();
  runner->StartCoroutine(runner->Parent());
  Step(3);
  EXPECT_THAT(runner->trace, ElementsAre("parent start", "begin", "frame 5", "frame 6", "end", "parent after child 6"));
}

TEST_F(RoutineTest, StartAndStopByName) {
  runner->StartCoroutine("Named", Value{std::string("x")});
  EXPECT_THAT(runner->trace, ElementsAre("named x"));
  runner->StartCoroutine("Forever");
  EXPECT_TRUE(runner->IsRoutineRunning("Forever"));
  // "Named" uses up its single wait in the first of these frames, while "Forever" ticks in both.
  Step(2);
  runner->StopCoroutine("Forever");
  EXPECT_FALSE(runner->IsRoutineRunning("Forever"));
  Step(2);
  EXPECT_THAT(runner->trace, ElementsAre("named x", "named again x", "tick", "tick"));
  // Bad use: unknown names, a routine not running, a wrong argument kind.
  runner->StopCoroutine("Forever");
  runner->StopCoroutine("NoSuchRoutine");
  // A failed start returns an invalid handle and logs an error, and nothing is added to the trace.
  EXPECT_FALSE(runner->StartCoroutine("NoSuchRoutine").Valid());
  EXPECT_FALSE(runner->StartCoroutine("Named", Value{3}).Valid());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "NoSuchRoutine"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "expects a string argument"));
}

TEST_F(RoutineTest, StoppingItselfWhileRunningIsSafe) {
  runner->StartCoroutine("StopsItself");
  Step(2);
  EXPECT_THAT(runner->trace, ElementsAre("before"));
}

TEST_F(RoutineTest, DeactivationAndDestructionStopRoutinesButComponentDisableDoesNot) {
  runner->StartCoroutine(runner->Forever());
  runner->SetEnabled(false);
  Step(2);
  EXPECT_EQ(runner->trace.size(), 2u);  // still ticking while the component is disabled
  runner->SetEnabled(true);
  // Deactivating the object, unlike disabling the component, ends the routine for good, so the
  // trace stays at two entries.
  runner->gameObject()->SetActive(false);
  Step(2);
  EXPECT_EQ(runner->trace.size(), 2u);
  runner->gameObject()->SetActive(true);
  Step(1);
  EXPECT_EQ(runner->trace.size(), 2u);  // not resumed by reactivation

  auto h = runner->StartCoroutine(runner->Forever());
  Destroy(runner->gameObject());
  Step(3);
  // The handle can still be asked after its owner has been destroyed.
  EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, CannotStartOnInactiveObject) {
  runner->gameObject()->SetActive(false);
  EXPECT_FALSE(runner->StartCoroutine(runner->Forever()).Valid());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "inactive"));
}

}  // namespace
