#pragma once
#include <memory>
#include <vector>

namespace showroom {

class FrameLoop;
class RenderBackend;

// Plugs the UI into a frame loop for as long as it lives: pointer events in the UI event
// phase, layout (and the overlay for the backend) in the layout phase, and the immediate-mode
// labels collected in the GUI phase, drawn by the backend's GUI callback.
class UiRuntime {
 public:
  // `backend` may be null (logic only, no drawing).
  UiRuntime(FrameLoop& loop, RenderBackend* backend = nullptr);
  ~UiRuntime();
  UiRuntime(const UiRuntime&) = delete;
  UiRuntime& operator=(const UiRuntime&) = delete;

  // Quads of the last layout phase (also when there is no backend).
  const class UiDrawList& lastDrawList() const;

 private:
  struct State;
  FrameLoop& loop_;
  RenderBackend* backend_;
  std::vector<int> hooks_;
  std::unique_ptr<State> state_;
};

}  // namespace showroom
