/*
 * Runs the headless host with a null backend or none, and checks that it feeds components the same
 * frames as the test harness, keeps layout, drawing and GUI in order, and stops on a quit request.
 * A probe component records what Update sees into a vector owned by the test, so two runs can be
 * compared after both hosts are gone.
 */
#include "engine/platform/HeadlessHost.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/TestHarness.h"
#include "engine/render/NullBackend.h"
#include "engine/render/Screen.h"

namespace showroom {
namespace {

// Records what a component sees each frame.
struct FrameSeen {
  int frameCount;
  float deltaTime;
  int touches;
  glm::vec2 firstTouch;
  bool operator==(const FrameSeen&) const = default;
};

// The seen pointer must be set before the first frame, since Update writes through it unchecked.
// The default quitAtFrame of -1 matches no frame.
class Probe : public Component {
 public:
  std::vector<FrameSeen>* seen = nullptr;
  int quitAtFrame = -1;
  void Update() override {
    const Input& in = Input::Current();
    seen->push_back({Time::frameCount, Time::deltaTime, in.touchCount(),
                     in.touchCount() ? in.GetTouch(0).position : glm::vec2(-1.0f)});
    if (Time::frameCount == quitAtFrame) Application::Quit();
  }
};

ScriptedInputSource OrbitScript() {
  ScriptedInputSource s;
  s.Drag(0, {20, 20}, {60, 40}, 0, 3).Pinch({80, 45}, 20, 60, 6, 2).Tap(11, {5, 5});
  return s;
}

TEST(HeadlessHostTest, InputScriptDrivesTheSameLoopAsTheTestHarness) {
  std::vector<FrameSeen> fromHarness, fromHost;
  {
    // Scoped so that the harness is gone before the host starts: both drive the static Time and
    // the current Input.
    TestHarness harness(0.02f);
    harness.SetScript(OrbitScript());
    harness.scene().CreateObject("probe")->AddComponent<Probe>()->seen = &fromHarness;
    harness.Step(14);
  }
  {
    HeadlessHost host(std::make_unique<NullBackend>(160, 90), 160, 90);
    ScriptedInputSource script = OrbitScript();
    host.host().AddInputSource(&script);
    host.host().scene().CreateObject("probe")->AddComponent<Probe>()->seen = &fromHost;
    EXPECT_EQ(host.Run(14, 0.02f), 14);
  }
  ASSERT_EQ(fromHost.size(), 14u);
  EXPECT_EQ(fromHost, fromHarness);
  EXPECT_EQ(fromHost[6].touches, 2);  // the pinch
  EXPECT_EQ(fromHost[3].firstTouch, glm::vec2(60, 40));
}

TEST(HeadlessHostTest, RendersAndRunsTheGuiPassEveryFrameAfterUpdate) {
  auto backend = std::make_unique<NullBackend>(160, 90);
  // Ownership moves to the host below; this pointer is kept to read the frame count while the host
  // lives.
  NullBackend* null = backend.get();
  HeadlessHost host(std::move(backend), 160, 90);
  EXPECT_EQ(Screen::width, 160);
  EXPECT_EQ(Screen::height, 90);
  std::vector<FrameSeen> seen;
  host.host().scene().CreateObject("probe")->AddComponent<Probe>()->seen = &seen;
  std::vector<std::string> order;
  // The count goes up when the backend draws, so each label tells on which side of the draw its
  // callback ran.
  host.host().loop().AddHook(FramePhase::Layout, [&] { order.push_back("layout " + std::to_string(null->FrameCount())); });
  host.host().SetGuiPass([&] { order.push_back("gui " + std::to_string(null->FrameCount())); });
  host.Run(2, 0.1f);
  EXPECT_EQ(null->FrameCount(), 2u);
  // Each frame: layout, then the backend draws, then the GUI pass.
  EXPECT_EQ(order, (std::vector<std::string>{"layout 0", "gui 1", "layout 1", "gui 2"}));
  EXPECT_EQ(seen.size(), 2u);
}

TEST(HeadlessHostTest, QuitEndsTheRunAndLogicOnlyNeedsNoBackend) {
  HeadlessHost host(nullptr, 160, 90);
  std::vector<FrameSeen> seen;
  Probe* probe = host.host().scene().CreateObject("probe")->AddComponent<Probe>();
  probe->seen = &seen;
  probe->quitAtFrame = 3;
  // The frame that asks to quit is still counted, so the result is 3 out of 100.
  EXPECT_EQ(host.Run(100, 0.05f), 3);
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_FLOAT_EQ(seen.back().deltaTime, 0.05f);
  // No backend, no pixels: a screenshot is refused with an error, not a crash.
  EXPECT_FALSE(host.ScreenshotLast("never.png"));
  EXPECT_EQ(host.host().errors().size(), 1u);
  // The quit request is static state and must not reach the next test.
  Application::Reset();
}

}  // namespace
}  // namespace showroom
