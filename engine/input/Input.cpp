/*
 * Turns raw input events into a per-frame snapshot that components query. BeginFrame clears the
 * previous frame's edges, replays carried-over events ahead of the new ones through Apply, then
 * derives touch phases, deltas and mouse motion from the result. The Apply functions keep one
 * rule: a finger, button or key shows at most one transition per frame, and a second one waits in
 * carried_ along with the later events of that finger, button or key. The getters read the
 * finished snapshot, so BeginFrame has to run before they are called in a frame.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

namespace showroom {

namespace {

Input* installedInput = nullptr;

Input& DefaultInput() {
  static Input input;
  return input;
}

bool Finite(glm::vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Guards the fixed-size button arrays: an index outside 0..2 is ignored by events and reads as not
// pressed.
bool ValidButton(int b) { return b >= 0 && b < Input::MOUSE_BUTTON_COUNT; }

}  // namespace

Input& Input::Current() { return installedInput ? *installedInput : DefaultInput(); }

void Input::SetCurrent(Input* input) { installedInput = input; }

// Also drops carried-over events, puts the frame index back to -1 and zeroes the vibration count.
// Which instance is installed does not change.
void Input::Reset() { *this = Input(); }

void Input::BeginFrame(InputSource& source) {
  std::vector<InputEvent> events;
  // The source is asked for the index the coming frame will have, since the other overload does
  // the increment; the first poll gets 0.
  source.Poll(frameIndex_ + 1, events);
  BeginFrame(events);
}

void Input::BeginFrame(const std::vector<InputEvent>& events) {
  ++frameIndex_;

  // Fingers that lifted last frame leave the list now.
  std::erase_if(touchStates_, [](const TouchState& t) {
    return t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled;
  });
  // Positions are latched before events are applied, so the delta later spans the whole frame
  // however many moves arrive.
  for (TouchState& t : touchStates_) {
    t.previous = t.touch.position;
    t.beganThisFrame = false;
    t.endedThisFrame = false;
  }
  buttonDown_.fill(false);
  buttonUp_.fill(false);
  keysDown_.clear();
  keysUp_.clear();
  wheel_ = 0.0f;
  const bool mouseKnownBefore = mousePositionKnown_;
  const glm::vec2 mouseBefore = mousePosition_;

  // Older events go first to keep their order. carried_ must be empty before the loop because
  // Apply may push events back into it for the following frame.
  std::vector<InputEvent> pending = std::move(carried_);
  carried_.clear();
  pending.insert(pending.end(), events.begin(), events.end());
  Carry carry;
  for (const InputEvent& e : pending) Apply(e, carry);

  touches_.clear();
  touches_.reserve(touchStates_.size());
  for (TouchState& t : touchStates_) {
    // A new touch has no motion yet: down at (10,10) and a move to (14,10) in one frame gives
    // Began at (14,10) with delta 0, and the next frame measures from (14,10).
    if (t.beganThisFrame) {
      t.touch.phase = TouchPhase::Began;
      t.touch.deltaPosition = glm::vec2(0.0f);
    } else {
      t.touch.deltaPosition = t.touch.position - t.previous;
      // For a touch that ended, ApplyPointer has already set Ended or Canceled, which must not be
      // overwritten with Moved or Stationary.
      if (!t.endedThisFrame) {
        t.touch.phase = t.touch.position != t.previous ? TouchPhase::Moved : TouchPhase::Stationary;
      }
    }
    touches_.push_back(t.touch);
  }

  // The first position ever seen is not motion.
  mouseMotion_ = mouseKnownBefore ? mousePosition_ - mouseBefore : glm::vec2(0.0f);
}

void Input::Apply(const InputEvent& e, Carry& carry) {
  // A NaN or infinite position would spread into deltas and mouse motion, so the whole event is
  // dropped.
  if (e.hasPosition && !Finite(e.position)) return;
  switch (e.type) {
    case InputEventType::PointerDown:
    case InputEventType::PointerMove:
    case InputEventType::PointerUp:
    case InputEventType::PointerCancel:
      ApplyPointer(e, carry);
      break;
    case InputEventType::MouseButtonDown:
    case InputEventType::MouseButtonUp:
      ApplyMouseButton(e, carry);
      break;
    case InputEventType::MouseMove:
      SetMousePosition(e.position);
      break;
    case InputEventType::Wheel:
      if (std::isfinite(e.wheelDelta)) wheel_ += e.wheelDelta;
      break;
    case InputEventType::KeyDown:
    case InputEventType::KeyUp:
      ApplyKey(e, carry);
      break;
  }
}

Input::TouchState* Input::FindTouch(int fingerId) {
  for (TouchState& t : touchStates_) {
    if (t.touch.fingerId == fingerId) return &t;
  }
  return nullptr;
}

// Example: down, up, down of one finger in a single frame. The first down shows Began and the
// other two are carried; next frame the up shows Ended and the down is carried again; in the third
// frame the ended touch is removed and the down starts a new one.
void Input::ApplyPointer(const InputEvent& e, Carry& carry) {
  auto carryOver = [&] {
    CarryOver(e);
    carry.fingers.insert(e.fingerId);
  };
  if (carry.fingers.contains(e.fingerId)) return carryOver();
  TouchState* t = FindTouch(e.fingerId);

  switch (e.type) {
    case InputEventType::PointerDown:
      if (!t) {
        TouchState added;
        added.touch.fingerId = e.fingerId;
        added.touch.position = e.position;
        added.touch.phase = TouchPhase::Began;
        added.previous = e.position;
        added.beganThisFrame = true;
        touchStates_.push_back(added);
      } else if (t->endedThisFrame) {
        carryOver();  // the same finger again: a new touch, next frame
      } else {
        t->touch.position = e.position;  // a repeated down without an up is a move
      }
      break;
    case InputEventType::PointerMove:
      if (t && !t->endedThisFrame) t->touch.position = e.position;
      break;
    case InputEventType::PointerUp:
    case InputEventType::PointerCancel:
      // An up or cancel for a finger that isn't down, or has already ended this frame, has nothing
      // to end.
      if (!t || t->endedThisFrame) break;
      if (t->beganThisFrame) return carryOver();  // show Began first, the end next frame
      if (e.hasPosition) t->touch.position = e.position;
      t->touch.phase = e.type == InputEventType::PointerUp ? TouchPhase::Ended : TouchPhase::Canceled;
      t->endedThisFrame = true;
      break;
    default:
      break;
  }
}

void Input::ApplyMouseButton(const InputEvent& e, Carry& carry) {
  const int b = e.button;
  if (!ValidButton(b)) return;
  auto carryOver = [&] {
    CarryOver(e);
    carry.buttons.insert(b);
  };
  if (carry.buttons.contains(b)) return carryOver();
  if (e.type == InputEventType::MouseButtonDown) {
    // A press after a release in the same frame waits, so the two edges are never both set for one
    // button. The position waits with it.
    if (buttonUp_[b]) return carryOver();
    SetMousePosition(e.position);
    // A repeated down still updates the pointer position but raises no second edge.
    if (buttonHeld_[b]) return;
    buttonDown_[b] = true;
    buttonHeld_[b] = true;
  } else {
    if (buttonDown_[b]) return carryOver();
    SetMousePosition(e.position);
    if (!buttonHeld_[b]) return;
    buttonUp_[b] = true;
    buttonHeld_[b] = false;
  }
}

void Input::ApplyKey(const InputEvent& e, Carry& carry) {
  if (e.key.empty()) return;
  auto carryOver = [&] {
    CarryOver(e);
    carry.keys.insert(e.key);
  };
  if (carry.keys.contains(e.key)) return carryOver();
  if (e.type == InputEventType::KeyDown) {
    if (keysUp_.contains(e.key)) return carryOver();
    if (keysHeld_.contains(e.key)) return;  // auto-repeat
    keysDown_.insert(e.key);
    keysHeld_.insert(e.key);
  } else {
    if (keysDown_.contains(e.key)) return carryOver();
    // erase returns 0 when the key was not held, so a release without a press reports nothing.
    if (keysHeld_.erase(e.key) == 0) return;
    keysUp_.insert(e.key);
  }
}

void Input::CarryOver(const InputEvent& e) {
  // BeginFrame empties carried_ first, so the limit counts what is postponed during the current
  // frame.
  if (carried_.size() < MAX_PENDING_EVENTS) carried_.push_back(e);
}

void Input::SetMousePosition(glm::vec2 p) {
  mousePosition_ = p;
  mousePositionKnown_ = true;
}

const Touch& Input::GetTouch(int index) const {
  // Static because a reference to it is returned and must outlive the call.
  static const Touch NO_TOUCH{-1, glm::vec2(0.0f), glm::vec2(0.0f), TouchPhase::Canceled};
  if (index < 0 || index >= touchCount()) return NO_TOUCH;
  return touches_[static_cast<size_t>(index)];
}

bool Input::GetMouseButtonDown(int button) const { return ValidButton(button) && buttonDown_[button]; }
bool Input::GetMouseButton(int button) const { return ValidButton(button) && buttonHeld_[button]; }
bool Input::GetMouseButtonUp(int button) const { return ValidButton(button) && buttonUp_[button]; }

float Input::GetAxis(std::string_view name) const {
  if (name == AXIS_SCROLL_WHEEL) return wheel_;
  // 30 pixels of motion to the right read as 3.0.
  if (name == AXIS_MOUSE_X) return mouseMotion_.x * MOUSE_AXIS_SENSITIVITY;
  if (name == AXIS_MOUSE_Y) return mouseMotion_.y * MOUSE_AXIS_SENSITIVITY;
  return 0.0f;
}

// The sets compare with std::less<>, so a string_view is looked up without building a std::string.
bool Input::GetKeyDown(std::string_view key) const { return keysDown_.contains(key); }
bool Input::GetKey(std::string_view key) const { return keysHeld_.contains(key); }
bool Input::GetKeyUp(std::string_view key) const { return keysUp_.contains(key); }

void Input::Vibrate() {
  ++vibrationCount_;
  lastVibrationFrame_ = frameIndex_;
}

}  // namespace showroom
