/*
 * Opens an SDL window, connects a render backend and a frame host to it, and runs frames until a
 * limit or a quit request. Create builds the parts in order and undoes the earlier ones when a
 * later one fails. In Run, each frame goes through Tick, and the pacer then says how long to
 * sleep.
 */
#include "engine/platform/WindowHost.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include <SDL2/SDL.h>

#include "engine/core/Application.h"
#include "engine/platform/DisplayCheck.h"
#include "engine/platform/NativeWindow.h"
#include "engine/platform/RenderBackendFactory.h"
#include "engine/render/Screen.h"

namespace showroom {

namespace {
// Longest measured frame time passed on: after a stall of two seconds the next frame advances by a
// third of a second, not by two.
constexpr float MAX_REAL_DT = 1.0f / 3.0f;

double Seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

std::unique_ptr<WindowHost> WindowHost::Create(const std::string& backend, int width, int height,
                                               const std::string& title, std::string& error,
                                               const std::string& fontPath) {
  // SDL would fall back to other video drivers or fail vaguely; say what is missing instead.
  // The probe's connection stays until SDL and Filament have theirs.
  XDisplayHold hold;
  if (!CheckXDisplay(error, &hold)) return nullptr;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start SDL video: ") + SDL_GetError();
    return nullptr;
  }
  SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
  if (!window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    SDL_Quit();
    return nullptr;
  }
  DeviceOptions options;
  options.headless = false;
  options.width = uint32_t(width);
  options.height = uint32_t(height);
  options.fontPath = fontPath;
  // The null backend gets no native window, so a failure to obtain one can only stop the other
  // backends.
  if (backend != "null") {
    options.nativeWindow = X11WindowOf(window, error);
    if (!options.nativeWindow) {
      SDL_DestroyWindow(window);
      SDL_Quit();
      return nullptr;
    }
  }
  auto made = CreateRenderBackend(backend, options, error);
  if (!made) {
    SDL_DestroyWindow(window);
    SDL_Quit();
    return nullptr;
  }
  // From here the host owns the window, and its destructor does the cleanup that the failure paths
  // above do by hand.
  std::unique_ptr<WindowHost> host(new WindowHost(window, width, height));
  host->backend_ = std::move(made);
  host->host_ = std::make_unique<FrameHost>(host->backend_.get());
  host->host_->AddInputSource(&host->events_);
  // Right after the events are read, so this frame already draws at the new size.
  host->host_->loop().AddHook(FramePhase::Input, [h = host.get()] { h->ApplyResize(); });
  return host;
}

WindowHost::WindowHost(SDL_Window* window, int width, int height) : window_(window), events_(width, height) {
  Screen::SetSize(width, height);
}

WindowHost::~WindowHost() {
  // The frame host was given a raw pointer to the backend, so it has to go first.
  host_.reset();
  backend_.reset();  // the swap chain goes before its window
  SDL_DestroyWindow(window_);
  SDL_Quit();
}

void WindowHost::ApplyResize() {
  int w = 0, h = 0;
  if (!events_.TakeResize(w, h)) return;
  Screen::SetSize(w, h);
  if (backend_) backend_->Resize(w, h);
}

bool WindowHost::Tick(float dt) {
  if (events_.quitRequested() || Application::quitRequested) return false;
  host_->Tick(dt);
  // Asked again because the frame itself may have read a close event or requested the quit.
  return !events_.quitRequested() && !Application::quitRequested;
}

int WindowHost::Run(int maxFrames, float fixedDt) {
  double last = Seconds();
  pacer_.Restart(last);
  // There is no earlier frame to measure yet, so real-time runs start with the pacer's interval.
  float dt = fixedDt > 0.0f ? fixedDt : float(FramePacer::Interval());
  int ticked = 0;
  // A negative limit means no limit, and 0 returns without a frame.
  while ((maxFrames < 0 || ticked < maxFrames) && !events_.quitRequested() && !Application::quitRequested) {
    bool running = Tick(dt);
    ++ticked;
    if (!running) break;
    double wait = pacer_.WaitAfterFrame(Seconds());
    if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    // Taken after the sleep, so the measured time covers the frame and the wait.
    double now = Seconds();
    if (fixedDt <= 0.0f) dt = std::min(float(now - last), MAX_REAL_DT);
    last = now;
  }
  return ticked;
}

}  // namespace showroom
