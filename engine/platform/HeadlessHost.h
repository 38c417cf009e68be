#pragma once

#include <memory>
#include <string>

#include "engine/platform/FrameHost.h"
#include "engine/render/RenderBackend.h"

namespace showroom {

// Runs the frame loop without a window: on an offscreen Filament device (PNG screenshots at
// chosen frames and of the last frame) or on the null backend (logic only).
class HeadlessHost {
 public:
  // Null with `error` when the backend cannot be made (for Filament: no X display, no GL).
  // `fontPath`: TTF for the GUI pass (empty: the built-in font).
  static std::unique_ptr<HeadlessHost> Create(const std::string& backend, int width, int height, std::string& error,
                                              const std::string& fontPath = "");
  // Takes an already made backend; null runs logic only.
  HeadlessHost(std::unique_ptr<RenderBackend> backend, int width, int height);
  ~HeadlessHost();
  HeadlessHost(const HeadlessHost&) = delete;

  FrameHost& host() { return *host_; }
  RenderBackend* backend() { return backend_.get(); }

  // Ticks up to `frames` frames of `dt` seconds (dt <= 0: the measured real time of the previous
  // frame), ending early when Application::Quit was called. Returns the frames ticked.
  int Run(int frames, float dt);
  // PNG of the state after the last tick (renders it once more; the scene does not advance).
  bool ScreenshotLast(const std::string& path) { return host_->ScreenshotNow(path); }

 private:
  std::unique_ptr<RenderBackend> backend_;
  std::unique_ptr<FrameHost> host_;
};

}  // namespace showroom
