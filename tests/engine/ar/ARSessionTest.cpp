/*
 * Drives the availability check and the session life cycle of ARSession through providers chosen
 * by name. A test installs a provider, starts a check, steps the harness until the returned
 * operation is done and then reads the state. That state is static and shared by the whole
 * process, so the fixture clears it before and after each of its tests. The last test needs no
 * fixture, because it passes states straight to a function.
 */
#include <gtest/gtest.h>

#include "engine/ar/ARSession.h"
#include "engine/ar/SimulatedARProvider.h"
#include "engine/core/Time.h"
#include "engine/platform/TestHarness.h"

namespace showroom {
namespace {

// Waits for the check the way start-up code does and records what it saw.
class CheckWaiter : public Component {
 public:
  bool finished = false;
  int finishedFrame = -1;
  ARSessionState seen = ARSessionState::None;
  void Start() override { StartCoroutine(Wait()); }
  Routine Wait() {
    // The state is read only after the wait resumes, so it holds the answer and not the state from
    // before the check.
    co_await WaitAsync(ARSession::CheckAvailability());
    finished = true;
    finishedFrame = Time::frameCount;
    seen = ARSession::state();
  }
};

// The harness is a member, so it is built before SetUp and destroyed after TearDown: the scene
// still exists when the closing Reset runs.
class ARSessionTest : public ::testing::Test {
 protected:
  void SetUp() override { ARSession::Reset(); }
  void TearDown() override { ARSession::Reset(); }
  TestHarness h;
};

TEST_F(ARSessionTest, CheckEndsInTheProvidersAnswer) {
  struct Case {
    const char* provider;
    ARSessionState end;
    int minFrames;
  };
  for (Case c : {Case{"unsupported", ARSessionState::Unsupported, 1},
                 Case{"simulated", ARSessionState::Ready, SimulatedARProvider::CHECK_FRAMES}}) {
    SCOPED_TRACE(c.provider);
    ASSERT_TRUE(SetArProvider(c.provider));
    // In the second round this also shows that installing a provider clears the answer of the one
    // before, which was Unsupported.
    EXPECT_EQ(ARSession::state(), ARSessionState::None);
    // The coming Step(1) runs this frame, and the component's Start begins the check in it.
    int startFrame = Time::frameCount + 1;
    auto* w = h.scene().CreateObject("w")->AddComponent<CheckWaiter>();
    h.Step(1);
    // A check that needs one frame may already be over after the first step, so the halfway state
    // is looked at for longer checks only.
    if (c.minFrames > 1) {
      EXPECT_FALSE(w->finished);
      EXPECT_EQ(ARSession::state(), ARSessionState::CheckingAvailability);
    }
    ASSERT_TRUE(h.StepUntil([&] { return w->finished; }, 20));
    EXPECT_EQ(w->seen, c.end);
    // The first frame counts as well: a check of 3 frames that begins in frame 10 may end in frame
    // 12 at the earliest, and 12 - 10 = 3 - 1.
    EXPECT_GE(w->finishedFrame - startFrame, c.minFrames - 1);
    h.scene().DestroyImmediate(w->gameObject());
  }
}

TEST_F(ARSessionTest, CheckAfterTheAnswerIsDoneAtOnce) {
  SetArProvider("simulated");
  auto op = ARSession::CheckAvailability();
  ASSERT_TRUE(h.StepUntil([&] { return op->IsDone(); }, 10));
  EXPECT_EQ(ARSession::state(), ARSessionState::Ready);
  // Asking again hands back an operation that is done without a step, and the state does not fall
  // back to CheckingAvailability.
  EXPECT_TRUE(ARSession::CheckAvailability()->IsDone());
  EXPECT_EQ(ARSession::state(), ARSessionState::Ready);
}

TEST_F(ARSessionTest, UnknownProviderIsRefusedAndKeepsTheCurrentOne) {
  SetArProvider("simulated");
  EXPECT_FALSE(SetArProvider("../../bin/sh"));
  EXPECT_TRUE(h.log().Contains(LogLevel::Error, "Unknown AR provider '../../bin/sh'"));
  EXPECT_EQ(ARSession::Provider().Name(), "simulated");
}

TEST_F(ARSessionTest, ProviderSwapReleasesAWaitingCheck) {
  SetArProvider("simulated");
  auto op = ARSession::CheckAvailability();
  EXPECT_FALSE(op->IsDone());
  SetArProvider("unsupported");
  // The operation ends although no answer came; otherwise a coroutine waiting for it would hang.
  // Done therefore does not mean available, and the caller must still read the state, which is
  // None here.
  EXPECT_TRUE(op->IsDone());
  EXPECT_EQ(ARSession::state(), ARSessionState::None);
}

TEST_F(ARSessionTest, EnabledSessionTracksAndDisablingStopsIt) {
  SetArProvider("simulated");
  auto* obj = h.scene().CreateObject("session");
  auto* session = obj->AddComponent<ARSession>();
  // Disabled before the first step, so that reaching Ready does not start the session by itself.
  session->SetEnabled(false);
  auto op = ARSession::CheckAvailability();
  ASSERT_TRUE(h.StepUntil([&] { return op->IsDone(); }, 10));
  h.Step(3);
  EXPECT_EQ(ARSession::state(), ARSessionState::Ready) << "a disabled session never starts";
  session->SetEnabled(true);
  // Enabling changes the state within the call, while tracking takes further frames.
  EXPECT_EQ(ARSession::state(), ARSessionState::SessionInitializing);
  ASSERT_TRUE(h.StepUntil([] { return ARSession::state() == ARSessionState::SessionTracking; }, 10));
  session->SetEnabled(false);
  EXPECT_EQ(ARSession::state(), ARSessionState::Ready);
}

TEST_F(ARSessionTest, UnsupportedDeviceNeverStartsASession) {
  auto* session = h.scene().CreateObject("session")->AddComponent<ARSession>();
  // No provider is installed here, so the one in place after Reset has to answer Unsupported.
  auto op = ARSession::CheckAvailability();
  h.StepUntil([&] { return op->IsDone(); }, 5);
  // Switching off and on again repeats the enabling after the answer is known, which must not
  // start the session either.
  session->SetEnabled(false);
  session->SetEnabled(true);
  h.Step(5);
  EXPECT_EQ(ARSession::state(), ARSessionState::Unsupported);
}

TEST(ARSessionStates, OnlyRunnableStatesMeanAvailable) {
  struct Case {
    ARSessionState state;
    bool canRun;
  };
  for (Case c : {Case{ARSessionState::None, false}, Case{ARSessionState::Unsupported, false},
                 Case{ARSessionState::CheckingAvailability, false}, Case{ARSessionState::NeedsInstall, false},
                 Case{ARSessionState::Installing, false}, Case{ARSessionState::Ready, true},
                 Case{ARSessionState::SessionInitializing, true}, Case{ARSessionState::SessionTracking, true}})
    EXPECT_EQ(ARSessionCanRun(c.state), c.canRun) << ARSessionStateName(c.state);
}

}  // namespace
}  // namespace showroom
