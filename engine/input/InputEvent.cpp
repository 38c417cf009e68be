/*
 * Builds InputEvent values and names event types and touch phases as text. The public factories go
 * through small helpers that start from a default event, set its type and fill in the members that
 * type uses. Events without a position have hasPosition cleared, which Input::Apply checks before
 * it validates the coordinates.
 */
#include "engine/input/InputEvent.h"

#include <utility>

#include "engine/input/TouchPhase.h"

namespace showroom {

// The switch has no default, so compilers can warn when a new phase lacks a name; a value outside
// the enum falls through to "?".
const char* ToString(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began: return "Began";
    case TouchPhase::Moved: return "Moved";
    case TouchPhase::Stationary: return "Stationary";
    case TouchPhase::Ended: return "Ended";
    case TouchPhase::Canceled: return "Canceled";
  }
  return "?";
}

const char* ToString(InputEventType type) {
  switch (type) {
    case InputEventType::PointerDown: return "PointerDown";
    case InputEventType::PointerMove: return "PointerMove";
    case InputEventType::PointerUp: return "PointerUp";
    case InputEventType::PointerCancel: return "PointerCancel";
    case InputEventType::MouseButtonDown: return "MouseButtonDown";
    case InputEventType::MouseButtonUp: return "MouseButtonUp";
    case InputEventType::MouseMove: return "MouseMove";
    case InputEventType::Wheel: return "Wheel";
    case InputEventType::KeyDown: return "KeyDown";
    case InputEventType::KeyUp: return "KeyUp";
  }
  return "?";
}

namespace {
InputEvent Make(InputEventType type) {
  InputEvent e;
  e.type = type;
  return e;
}
// A finger event, with or without a position.
InputEvent Finger(InputEventType type, int fingerId, const glm::vec2* position) {
  InputEvent e = Make(type);
  e.fingerId = fingerId;
  // A null pointer means the position is unknown, which differs from a position of (0,0).
  if (position) e.position = *position;
  else e.hasPosition = false;
  return e;
}
InputEvent Button(InputEventType type, int button, glm::vec2 position) {
  InputEvent e = Make(type);
  e.button = button;
  e.position = position;
  return e;
}
// The key is taken by value and moved into the event, so a caller passing a temporary pays for no
// copy.
InputEvent Key(InputEventType type, std::string key) {
  InputEvent e = Make(type);
  e.hasPosition = false;
  e.key = std::move(key);
  return e;
}
}  // namespace

// Passing the address of the parameter is fine because Finger copies the point before returning.
InputEvent InputEvent::PointerDown(int fingerId, glm::vec2 position) {
  return Finger(InputEventType::PointerDown, fingerId, &position);
}
InputEvent InputEvent::PointerMove(int fingerId, glm::vec2 position) {
  return Finger(InputEventType::PointerMove, fingerId, &position);
}
// Without a position, Input ends the touch where the finger was last seen; the overload below
// moves it to the given point first.
InputEvent InputEvent::PointerUp(int fingerId) { return Finger(InputEventType::PointerUp, fingerId, nullptr); }
InputEvent InputEvent::PointerUp(int fingerId, glm::vec2 position) {
  return Finger(InputEventType::PointerUp, fingerId, &position);
}
// Carries no position, so a canceled touch stays at its last known point.
InputEvent InputEvent::PointerCancel(int fingerId) { return Finger(InputEventType::PointerCancel, fingerId, nullptr); }

InputEvent InputEvent::MouseButtonDown(int button, glm::vec2 position) {
  return Button(InputEventType::MouseButtonDown, button, position);
}
InputEvent InputEvent::MouseButtonUp(int button, glm::vec2 position) {
  return Button(InputEventType::MouseButtonUp, button, position);
}

InputEvent InputEvent::MouseMove(glm::vec2 position) {
  InputEvent e = Make(InputEventType::MouseMove);
  e.position = position;
  return e;
}

InputEvent InputEvent::Wheel(float delta) {
  InputEvent e = Make(InputEventType::Wheel);
  // The position is unused here; Input checks the delta itself for being finite and sums the
  // deltas of a frame.
  e.hasPosition = false;
  e.wheelDelta = delta;
  return e;
}

InputEvent InputEvent::KeyDown(std::string key) { return Key(InputEventType::KeyDown, std::move(key)); }
InputEvent InputEvent::KeyUp(std::string key) { return Key(InputEventType::KeyUp, std::move(key)); }

}  // namespace showroom
