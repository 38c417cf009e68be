/*
 * Makes a drawing backend, wraps a frame host around it and ticks that host until the frame count
 * is reached or a quit is requested. The screen size is set before the host exists, and comes from
 * the backend when there is one, not from the requested size.
 */
#include "engine/platform/HeadlessHost.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Application.h"
#include "engine/platform/RenderBackendFactory.h"
#include "engine/render/Screen.h"

namespace showroom {

namespace {
// A stalled frame (a long load) must not become one enormous time step.
constexpr float MAX_REAL_DT = 1.0f / 3.0f;
}  // namespace

std::unique_ptr<HeadlessHost> HeadlessHost::Create(const std::string& backend, int width, int height,
                                                   std::string& error, const std::string& fontPath) {
  DeviceOptions options;
  options.headless = true;
  options.width = uint32_t(width);
  options.height = uint32_t(height);
  options.fontPath = fontPath;
  auto made = CreateRenderBackend(backend, options, error);
  if (!made) return nullptr;
  return std::make_unique<HeadlessHost>(std::move(made), width, height);
}

HeadlessHost::HeadlessHost(std::unique_ptr<RenderBackend> backend, int width, int height)
    : backend_(std::move(backend)) {
  Screen::SetSize(backend_ ? backend_->Width() : width, backend_ ? backend_->Height() : height);
  host_ = std::make_unique<FrameHost>(backend_.get());
}

HeadlessHost::~HeadlessHost() {
  host_.reset();  // the scene goes before the backend that draws it
  backend_.reset();
}

int HeadlessHost::Run(int frames, float dt) {
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  // With measured time there is no previous frame to go by yet, so the first tick advances by 0
  // seconds.
  float frameDt = dt > 0.0f ? dt : 0.0f;
  int ticked = 0;
  while (ticked < frames && !Application::quitRequested) {
    host_->Tick(frameDt);
    ++ticked;
    if (dt <= 0.0f) {
      auto now = Clock::now();
      // After a frame that took two seconds, the next one still advances by only a third of a
      // second.
      frameDt = std::min(std::chrono::duration<float>(now - last).count(), MAX_REAL_DT);
      last = now;
    }
  }
  return ticked;
}

}  // namespace showroom
