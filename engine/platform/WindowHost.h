#pragma once

#include <memory>
#include <string>

#include "engine/platform/FrameHost.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/SdlInputSource.h"
#include "engine/render/RenderBackend.h"

struct SDL_Window;

namespace showroom {

// A resizable SDL2 window the backend draws into, with SDL input, paced to
// Application::targetFrameRate. Closing the window or Application::Quit ends Run.
class WindowHost {
 public:
  // Null with `error` when there is no display, the window cannot be opened or the backend
  // cannot draw into it.
  static std::unique_ptr<WindowHost> Create(const std::string& backend, int width, int height,
                                            const std::string& title, std::string& error,
                                            const std::string& fontPath = "");
  ~WindowHost();
  WindowHost(const WindowHost&) = delete;

  FrameHost& host() { return *host_; }
  RenderBackend* backend() { return backend_.get(); }
  SdlInputSource& events() { return events_; }

  // One frame of `dt` seconds. False once the window was closed or quit was requested.
  bool Tick(float dt);
  // Ticks until quit or `maxFrames` frames (-1: no limit), each of `fixedDt` seconds when it
  // is positive, else of the measured real time; waits between frames for the target rate.
  // Returns the frames ticked.
  int Run(int maxFrames, float fixedDt);

 private:
  WindowHost(SDL_Window* window, int width, int height);
  void ApplyResize();

  SDL_Window* window_;
  SdlInputSource events_;
  std::unique_ptr<RenderBackend> backend_;
  std::unique_ptr<FrameHost> host_;
  FramePacer pacer_;
};

}  // namespace showroom
