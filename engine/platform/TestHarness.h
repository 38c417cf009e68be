#pragma once
#include <memory>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"

namespace showroom {

// Drives the frame loop for tests: a scene in memory (or loaded into it), fixed frame time,
// scripted input and captured log lines. Never sleeps on a wall clock.
class TestHarness {
 public:
  explicit TestHarness(float fixedDt = 1.f / 30.f, bool silenceConsole = true);
  ~TestHarness();
  TestHarness(const TestHarness&) = delete;

  FrameLoop& loop() { return loop_; }
  Scene& scene() { return loop_.scene(); }
  Input& input() { return input_; }
  LogCapture& log() { return log_; }
  // Scripted events are read by frame index (the first stepped frame is index 0).
  ScriptedInputSource& script() { return script_; }
  void SetScript(ScriptedInputSource script) { script_ = std::move(script); }
  // An event for the next stepped frame only, in addition to the script.
  void Feed(const InputEvent& e) { queued_.push_back(e); }

  float fixedDt() const { return dt_; }
  void SetFixedDt(float dt) { dt_ = dt; }
  void Step(int frames = 1);
  // Steps until the condition holds or maxFrames pass; returns whether it held.
  template <typename F> bool StepUntil(F&& condition, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
      if (condition()) return true;
      Step(1);
    }
    return condition();
  }
  int framesStepped() const { return frame_; }

 private:
  LogCapture log_;
  Input input_;
  Input* previousInput_;
  ScriptedInputSource script_;
  std::vector<InputEvent> queued_;
  FrameLoop loop_;
  float dt_;
  int frame_ = 0;
};

}  // namespace showroom
