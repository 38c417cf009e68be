/*
 * Drives one scene through frames: Tick advances the clocks, then runs the scene's steps and the
 * hooks between them in a fixed order. Each new loop becomes the current one and remembers the
 * loop before it, so loops must be destroyed newest first.
 */
#include "FrameLoop.h"

#include "Application.h"
#include "Log.h"
#include "Time.h"

namespace showroom {

namespace {
FrameLoop* g_current = nullptr;
}

FrameLoop::FrameLoop() : scene_(std::make_unique<Scene>("Untitled")), previous_(g_current) {
  g_current = this;
  Scene::SetActive(scene_.get());
}

FrameLoop::~FrameLoop() {
  // Unloads the scene while this loop is still current, so teardown code that asks for Current()
  // finds it.
  scene_.reset();
  if (g_current == this) g_current = previous_;
  if (previous_) Scene::SetActive(&previous_->scene());
}

FrameLoop* FrameLoop::Current() { return g_current; }

void FrameLoop::SetScene(std::unique_ptr<Scene> scene) {
  if (!scene) return;
  // Unload the old scene before the new one becomes active, so single instances of the old
  // scene are gone when the new scene's components are created.
  scene_.reset();
  scene_ = std::move(scene);
  Scene::SetActive(scene_.get());
}

void FrameLoop::RequestSceneChange(std::function<std::unique_ptr<Scene>()> factory) { pendingScene_ = std::move(factory); }

int FrameLoop::AddHook(FramePhase phase, std::function<void()> fn) {
  hooks_.push_back({nextHook_, phase, std::move(fn)});
  return nextHook_++;
}

void FrameLoop::RemoveHook(int id) {
  std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

void FrameLoop::RunHooks(FramePhase phase) {
  // Hooks may add or remove hooks.
  std::vector<std::function<void()>> run;
  // Copying the functions means a hook added now waits for the phase's next run, and one removed
  // now still runs this time.
  for (auto& h : hooks_)
    if (h.phase == phase) run.push_back(h.fn);
  for (auto& f : run) f();
}

void FrameLoop::Tick(float unscaledDt) {
  if (unscaledDt < 0.f) unscaledDt = 0.f;
  Time::unscaledDeltaTime = unscaledDt;
  Time::deltaTime = unscaledDt * Time::timeScale;
  Time::unscaledTime += unscaledDt;
  Time::time += double(Time::deltaTime);
  ++Time::frameCount;
  // Another loop may have made its own scene active since the last tick.
  Scene::SetActive(scene_.get());
  // This reference is used until the end of the frame, so code running inside a tick must use
  // RequestSceneChange; SetScene would free the scene under it.
  Scene& s = *scene_;
  RunHooks(FramePhase::Input);
  RunHooks(FramePhase::UiEvents);
  RunHooks(FramePhase::ColliderEvents);
  s.RunStarts();
  s.RunUpdates();
  s.RunRoutines();
  s.RunDelayedCalls();
  RunHooks(FramePhase::Animation);
  s.RunLateUpdates();
  RunHooks(FramePhase::Layout);
  RunHooks(FramePhase::Render);
  s.RunGui();
  RunHooks(FramePhase::Gui);
  s.EndOfFrame();
  RunHooks(FramePhase::EndOfFrame);
  if (pendingScene_) {
    // Emptied before the call, so a request made by the factory itself is kept for the next frame.
    // A null result keeps the current scene.
    auto factory = std::move(pendingScene_);
    pendingScene_ = nullptr;
    std::unique_ptr<Scene> next = factory();
    if (next) SetScene(std::move(next));
  }
}

void FrameLoop::SetPaused(bool paused) {
  if (Application::isPaused == paused) return;
  Application::isPaused = paused;
  scene_->RunPause(paused);
}

}  // namespace showroom
