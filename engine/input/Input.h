#pragma once

#include <array>
#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/InputEvent.h"
#include "engine/input/InputSource.h"
#include "engine/input/Touch.h"

namespace showroom {

// The input state of the current frame, rebuilt from raw events by BeginFrame. Components read
// it through Input::Current(); the host (or a test harness) feeds it once per frame before any
// component runs. Main thread only.
//
// Nothing that happens inside one frame is lost: a finger that goes down and up within a frame
// shows Began in that frame and Ended in the next, and the same holds for mouse buttons and keys
// (down this frame, up the next). Events that cannot be shown yet are carried over, in order.
class Input {
 public:
  // "Mouse X"/"Mouse Y" report the pointer motion of the frame in pixels times this factor.
  static constexpr float MOUSE_AXIS_SENSITIVITY = 0.1f;
  static constexpr int MOUSE_BUTTON_COUNT = 3;  // 0 left, 1 right, 2 middle
  // A source that floods one finger with downs and ups faster than they can be shown would grow
  // the carried-over events without end; beyond this many the newest are dropped.
  static constexpr std::size_t MAX_PENDING_EVENTS = 256;
  static constexpr std::string_view AXIS_SCROLL_WHEEL = "Mouse ScrollWheel";
  static constexpr std::string_view AXIS_MOUSE_X = "Mouse X";
  static constexpr std::string_view AXIS_MOUSE_Y = "Mouse Y";

  // The process-wide input that components read. Until a host installs its own, a default
  // instance that never receives events (no touches, nothing pressed).
  static Input& Current();
  // Installs `input` as the current one; nullptr goes back to the default instance. The caller
  // keeps ownership and must uninstall it before destroying it.
  static void SetCurrent(Input* input);

  // Starts a new frame from the raw events that arrived since the previous one.
  void BeginFrame(const std::vector<InputEvent>& events);
  // Polls `source` for the next frame index, then starts that frame.
  void BeginFrame(InputSource& source);
  // Forgets everything, as a freshly constructed instance.
  void Reset();

  // Events carried over to the next frame (see above).
  std::size_t pendingEventCount() const { return carried_.size(); }

  // Index of the current frame: 0 after the first BeginFrame, -1 before.
  int frameIndex() const { return frameIndex_; }

  // Touches in the order their fingers went down.
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const std::vector<Touch>& touches() const { return touches_; }
  // Touch i of the current list; out of range gives a touch with fingerId -1 rather than a crash.
  const Touch& GetTouch(int index) const;

  bool GetMouseButtonDown(int button) const;  // went down this frame
  bool GetMouseButton(int button) const;      // held (also in the frame it went down)
  bool GetMouseButtonUp(int button) const;    // went up this frame
  glm::vec2 mousePosition() const { return mousePosition_; }

  // "Mouse ScrollWheel": sum of the wheel deltas of this frame. "Mouse X"/"Mouse Y": pointer
  // motion of this frame times MOUSE_AXIS_SENSITIVITY. Any other name reads 0.
  float GetAxis(std::string_view name) const;

  bool GetKeyDown(std::string_view key) const;  // went down this frame (repeats do not count)
  bool GetKey(std::string_view key) const;      // held
  bool GetKeyUp(std::string_view key) const;    // went up this frame

  // Desktops cannot vibrate: the request is only counted, so tests and logs can see it.
  void Vibrate();
  int vibrationCount() const { return vibrationCount_; }
  int lastVibrationFrame() const { return lastVibrationFrame_; }  // -1 when never

 private:
  struct TouchState {
    Touch touch;
    glm::vec2 previous{0.0f};
    bool beganThisFrame = false;
    bool endedThisFrame = false;
  };

  // Per-frame bookkeeping of which fingers, buttons and keys have events carried over: once one
  // event of a finger waits, every later event of that finger waits too, so order is kept.
  struct Carry {
    std::set<int> fingers;
    std::set<int> buttons;
    std::set<std::string, std::less<>> keys;
  };

  void Apply(const InputEvent& e, Carry& carry);
  void CarryOver(const InputEvent& e);
  void ApplyPointer(const InputEvent& e, Carry& carry);
  void ApplyMouseButton(const InputEvent& e, Carry& carry);
  void ApplyKey(const InputEvent& e, Carry& carry);
  TouchState* FindTouch(int fingerId);
  void SetMousePosition(glm::vec2 p);

  int frameIndex_ = -1;
  std::vector<TouchState> touchStates_;
  std::vector<Touch> touches_;
  std::vector<InputEvent> carried_;

  std::array<bool, MOUSE_BUTTON_COUNT> buttonHeld_{};
  std::array<bool, MOUSE_BUTTON_COUNT> buttonDown_{};
  std::array<bool, MOUSE_BUTTON_COUNT> buttonUp_{};
  glm::vec2 mousePosition_{0.0f};
  bool mousePositionKnown_ = false;
  glm::vec2 mouseMotion_{0.0f};
  float wheel_ = 0.0f;

  std::set<std::string, std::less<>> keysHeld_;
  std::set<std::string, std::less<>> keysDown_;
  std::set<std::string, std::less<>> keysUp_;

  int vibrationCount_ = 0;
  int lastVibrationFrame_ = -1;
};

}  // namespace showroom
