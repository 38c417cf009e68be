#pragma once

#include <map>
#include <memory>

#include "engine/core/Ref.h"

namespace showroom {

class FrameLoop;
class SceneObject;

// The pointer-on-collider moment of the frame loop, run after UI event dispatch. A touch that
// begins over a collider (the nearest hit through the main camera, every layer but "Ignore
// Raycast") remembers that collider's object; when the same finger lifts, wherever it is then,
// the object's enabled components get OnMouseUp. A cancelled touch releases nothing.
//
// The physics world installs it on the current frame loop when the first collider is enabled
// there, so every host (window, headless, test harness) has it without wiring; it lives as long
// as the loop.
class ColliderPointerEvents {
 public:
  // Installs the moment on `loop` unless it is there already. Null does nothing.
  static void InstallOn(FrameLoop* loop);
  // The one installed on `loop`, or null.
  static std::shared_ptr<ColliderPointerEvents> On(const FrameLoop* loop);

  // One frame's work.
  void Process();
  // Objects under presses still held, by finger id.
  const std::map<int, Ref<SceneObject>>& pressed() const { return pressed_; }

 private:
  std::map<int, Ref<SceneObject>> pressed_;
};

}  // namespace showroom
