#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/input/Input.h"
#include "engine/input/InputSource.h"

namespace showroom {

class RenderBackend;

// What the window and headless hosts share: one frame loop driven as the test harness drives
// it. Input sources are polled at FramePhase::Input, the backend draws at FramePhase::Render
// (reading pixels back on frames that have a screenshot), and the GUI pass runs at
// FramePhase::Gui. Without a backend the loop runs logic only.
class FrameHost {
 public:
  explicit FrameHost(RenderBackend* backend);
  ~FrameHost();
  FrameHost(const FrameHost&) = delete;

  FrameLoop& loop() { return loop_; }
  Scene& scene() { return loop_.scene(); }
  Input& input() { return input_; }
  RenderBackend* backend() { return backend_; }

  // Sources are polled in the order added, each with the index of the frame being started.
  // The host does not own them.
  void AddInputSource(InputSource* source) { sources_.push_back(source); }
  void SetGuiPass(std::function<void()> pass) { gui_ = std::move(pass); }

  // A PNG of frame `frame` (0 is the first frame ticked) written to `path`.
  void ScreenshotAt(int frame, std::string path);
  // Renders the current state once more and writes it (for "the last frame" after a loop that
  // ended early). False when it could not be written; the error is logged.
  bool ScreenshotNow(const std::string& path);

  // Advances one frame by `dt` seconds.
  void Tick(float dt);
  // Frames ticked so far; also the index of the next frame.
  int frame() const { return frame_; }
  // Paths of screenshots that were written, and errors of those that were not.
  const std::vector<std::string>& written() const { return written_; }
  const std::vector<std::string>& errors() const { return errors_; }

 private:
  void Render();
  bool Write(const std::vector<uint8_t>& pixels, const std::string& path);

  Input input_;
  Input* previousInput_;
  FrameLoop loop_;
  RenderBackend* backend_;
  std::vector<InputSource*> sources_;
  std::function<void()> gui_;
  std::multimap<int, std::string> shots_;
  std::vector<std::string> written_;
  std::vector<std::string> errors_;
  int frame_ = 0;
};

}  // namespace showroom
