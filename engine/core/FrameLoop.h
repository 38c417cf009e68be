#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Scene.h"

namespace showroom {

// Points in a tick where engine subsystems plug in, in frame order.
enum class FramePhase {
  Input,           // time and input snapshot
  UiEvents,        // UI event dispatch
  ColliderEvents,  // pointer events on colliders
  Animation,       // after routines and delayed calls
  Layout,          // after late per-frame
  Render,
  Gui,             // after the components' OnGUI
  EndOfFrame       // after destroys
};

// One tick: time and input → UI events → collider events → Start → Update → routines →
// delayed calls → animation → LateUpdate → layout → render → GUI → end-of-frame destroys.
// Hosts (window, headless, test harness) all drive this same loop.
class FrameLoop {
 public:
  FrameLoop();
  ~FrameLoop();
  FrameLoop(const FrameLoop&) = delete;

  static FrameLoop* Current();

  Scene& scene() { return *scene_; }
  // Replaces the scene at once (the old one is unloaded).
  void SetScene(std::unique_ptr<Scene> scene);
  // Replaces the scene at the end of the current frame; the factory builds it.
  void RequestSceneChange(std::function<std::unique_ptr<Scene>()> factory);

  int AddHook(FramePhase phase, std::function<void()> fn);
  void RemoveHook(int id);

  // Advances one frame by unscaledDt seconds (before time scale).
  void Tick(float unscaledDt);
  void Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Tick(dt);
  }
  void SetPaused(bool paused);

 private:
  void RunHooks(FramePhase phase);
  struct Hook {
    int id;
    FramePhase phase;
    std::function<void()> fn;
  };
  std::unique_ptr<Scene> scene_;
  std::function<std::unique_ptr<Scene>()> pendingScene_;
  std::vector<Hook> hooks_;
  int nextHook_ = 1;
  FrameLoop* previous_ = nullptr;
};

}  // namespace showroom
