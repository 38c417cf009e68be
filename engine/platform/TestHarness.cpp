/*
 * Replaces the current Input with the harness's own and feeds it from an input-phase hook, so each
 * stepped frame sees the script's events for its index, then the queued ones.
 */
#include "TestHarness.h"

#include "engine/core/Application.h"
#include "engine/core/Time.h"

namespace showroom {

TestHarness::TestHarness(float fixedDt, bool silenceConsole)
    : log_(silenceConsole), previousInput_(&Input::Current()), dt_(fixedDt) {
  Time::Reset();
  Application::Reset();
  Input::SetCurrent(&input_);
  loop_.AddHook(FramePhase::Input, [this] {
    std::vector<InputEvent> events;
    script_.Poll(frame_, events);
    events.insert(events.end(), queued_.begin(), queued_.end());
    // Cleared so that fed events last one frame.
    queued_.clear();
    input_.BeginFrame(events);
  });
}

TestHarness::~TestHarness() {
  // The scene is unloaded while the harness's input is still current.
  loop_.scene().Unload();
  Input::SetCurrent(previousInput_);
}

void TestHarness::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    loop_.Tick(dt_);
    // Counted after the tick, so the first poll uses index 0.
    ++frame_;
  }
}

}  // namespace showroom
