/*
 * Drives one frame loop: each tick runs the hooks set up in the constructor, which gather input
 * events, draw the scene and call the GUI pass, and then advances the frame index. A screenshot
 * queued for a frame turns that frame's draw into a pixel readback. Queued and immediate shots end
 * in the same routine, which checks the size, encodes, writes, and records either the path or the
 * error.
 */
#include "engine/platform/FrameHost.h"

#include <filesystem>
#include <string_view>

#include <stb/stb_image_write.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/OutputFile.h"
#include "engine/render/RenderBackend.h"

namespace showroom {

namespace {

void AppendBytes(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

// RGBA rows top-down into a PNG in memory: writing the file is then ours to check.
bool EncodePng(const std::vector<uint8_t>& pixels, int width, int height, std::string& png) {
  png.clear();
  return stbi_write_png_to_func(AppendBytes, &png, width, height, 4, pixels.data(), width * 4) != 0 && !png.empty();
}

}  // namespace

FrameHost::FrameHost(RenderBackend* backend) : previousInput_(&Input::Current()), backend_(backend) {
  Time::Reset();
  // Clears a quit left over from an earlier run, which would otherwise stop HeadlessHost::Run
  // before its first tick.
  Application::quitRequested = false;
  Input::SetCurrent(&input_);
  loop_.AddHook(FramePhase::Input, [this] {
    std::vector<InputEvent> events;
    for (InputSource* s : sources_) s->Poll(frame_, events);
    input_.BeginFrame(events);
  });
  loop_.AddHook(FramePhase::Render, [this] { Render(); });
  loop_.AddHook(FramePhase::Gui, [this] {
    if (gui_) gui_();
  });
}

FrameHost::~FrameHost() {
  // The scene is unloaded while this host's input is still the current one; only then is the
  // earlier input put back.
  loop_.scene().Unload();
  Input::SetCurrent(previousInput_);
}

void FrameHost::ScreenshotAt(int frame, std::string path) { shots_.emplace(frame, std::move(path)); }

void FrameHost::Tick(float dt) {
  loop_.Tick(dt);
  // Raised after the loop has run, so the hooks see the index of the frame in progress, starting
  // at 0.
  ++frame_;
}

void FrameHost::Render() {
  if (!backend_) return;
  // Several paths may be queued for one frame; they share a single readback.
  auto [first, last] = shots_.equal_range(frame_);
  if (first == last) {
    backend_->Render(scene());
    return;
  }
  std::vector<uint8_t> pixels = backend_->ReadPixels(scene());
  for (auto it = first; it != last; ++it) Write(pixels, it->second);
}

bool FrameHost::ScreenshotNow(const std::string& path) {
  if (!backend_) {
    errors_.push_back(path + ": no screenshot without a drawing backend");
    Log::Error(errors_.back());
    return false;
  }
  return Write(backend_->ReadPixels(scene()), path);
}

bool FrameHost::Write(const std::vector<uint8_t>& pixels, const std::string& path) {
  const int w = backend_->Width(), h = backend_->Height();
  std::string error;
  // Four bytes per pixel, so a 640 by 480 frame must give 1228800 bytes.
  if (pixels.size() != size_t(w) * size_t(h) * 4) {
    error = path + ": the frame could not be read back";
  } else {
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::string png, why;
    if (!EncodePng(pixels, w, h, png)) error = path + ": cannot encode PNG";
    else if (!OutputFile::WriteWhole(path, png, why)) error = "screenshot " + why;
  }
  if (!error.empty()) {
    errors_.push_back(error);
    Log::Error(error);
    return false;
  }
  written_.push_back(path);
  Log::Info("Screenshot " + path);
  return true;
}

}  // namespace showroom
