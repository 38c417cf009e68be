/*
 * Covers calls scheduled by operation name: when they run, how they are cancelled and what they
 * survive. PingFrames steps the loop one frame at a time and returns the zero-based frames in
 * which the operation ran, which is what the tests compare.
 */
#include "CoreFixture.h"

using namespace showroom;
using namespace showroom::test;
using ::testing::ElementsAre;

namespace {

class DelayedCallTest : public CoreTest {
 protected:
  // Initialised after the base constructor has reset the clock and journal; the constructor body
  // then drops what creating the recorder journaled.
  Recorder* r = MakeRecorder("o", "o");
  DelayedCallTest() { Drain(); }
  // Frames (dt 0.1) in which "Ping" ran.
  std::vector<int> PingFrames(int frames) {
    std::vector<int> out;
    for (int i = 0; i < frames; ++i) {
      int before = int(Journal().size());
      Step(1);
      for (int k = before; k < int(Journal().size()); ++k)
        if (Journal()[size_t(k)] == "o:Ping") out.push_back(i);
    }
    return out;
  }
};

TEST_F(DelayedCallTest, RunsOnceAfterScaledSeconds) {
  r->Invoke("Ping", 0.3f);
  EXPECT_TRUE(r->IsInvoking("Ping"));
  EXPECT_TRUE(r->IsInvoking());
  // A delay of 0.3 s takes three frames of 0.1 s, and the third has index 2.
  EXPECT_THAT(PingFrames(8), ElementsAre(2));
  EXPECT_FALSE(r->IsInvoking("Ping"));
}

TEST_F(DelayedCallTest, TimeScaleStretchesTheDelay) {
  Time::timeScale = 0.5f;
  r->Invoke("Ping", 0.3f);
  // At half speed each frame counts 0.05 s, so 0.3 s takes six frames and the call lands in index
  // 5.
  EXPECT_THAT(PingFrames(10), ElementsAre(5));
}

TEST_F(DelayedCallTest, CancelByNameOrAll) {
  r->Invoke("Ping", 0.2f);
  r->Invoke("Say", 0.2f);
  r->CancelInvoke("Ping");
  EXPECT_FALSE(r->IsInvoking("Ping"));
  EXPECT_TRUE(r->IsInvoking("Say"));
  r->CancelInvoke();
  EXPECT_FALSE(r->IsInvoking());
  EXPECT_TRUE(PingFrames(5).empty());
}

TEST_F(DelayedCallTest, SurvivesDeactivationNotDestruction) {
  r->Invoke("Ping", 0.2f);
  r->gameObject()->SetActive(false);
  EXPECT_THAT(PingFrames(4), ElementsAre(1));
  r->gameObject()->SetActive(true);
  r->Invoke("Ping", 0.2f);
  Destroy(r->gameObject());
  EXPECT_TRUE(PingFrames(4).empty());
}

TEST_F(DelayedCallTest, UnknownOperationIsAnErrorLine) {
  r->Invoke("Nope", 0.1f);
  Step(3);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "No operation 'Nope'"));
}

}  // namespace
