#include "engine/input/InputEvent.h"

#include <utility>

#include "engine/input/TouchPhase.h"

namespace showroom {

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
}  // namespace

InputEvent InputEvent::PointerDown(int fingerId, glm::vec2 position) {
  InputEvent e = Make(InputEventType::PointerDown);
  e.fingerId = fingerId;
  e.position = position;
  return e;
}

InputEvent InputEvent::PointerMove(int fingerId, glm::vec2 position) {
  InputEvent e = Make(InputEventType::PointerMove);
  e.fingerId = fingerId;
  e.position = position;
  return e;
}

InputEvent InputEvent::PointerUp(int fingerId) {
  InputEvent e = Make(InputEventType::PointerUp);
  e.fingerId = fingerId;
  e.hasPosition = false;
  return e;
}

InputEvent InputEvent::PointerUp(int fingerId, glm::vec2 position) {
  InputEvent e = Make(InputEventType::PointerUp);
  e.fingerId = fingerId;
  e.position = position;
  return e;
}

InputEvent InputEvent::PointerCancel(int fingerId) {
  InputEvent e = Make(InputEventType::PointerCancel);
  e.fingerId = fingerId;
  e.hasPosition = false;
  return e;
}

InputEvent InputEvent::MouseButtonDown(int button, glm::vec2 position) {
  InputEvent e = Make(InputEventType::MouseButtonDown);
  e.button = button;
  e.position = position;
  return e;
}

InputEvent InputEvent::MouseButtonUp(int button, glm::vec2 position) {
  InputEvent e = Make(InputEventType::MouseButtonUp);
  e.button = button;
  e.position = position;
  return e;
}

InputEvent InputEvent::MouseMove(glm::vec2 position) {
  InputEvent e = Make(InputEventType::MouseMove);
  e.position = position;
  return e;
}

InputEvent InputEvent::Wheel(float delta) {
  InputEvent e = Make(InputEventType::Wheel);
  e.hasPosition = false;
  e.wheelDelta = delta;
  return e;
}

InputEvent InputEvent::KeyDown(std::string key) {
  InputEvent e = Make(InputEventType::KeyDown);
  e.hasPosition = false;
  e.key = std::move(key);
  return e;
}

InputEvent InputEvent::KeyUp(std::string key) {
  InputEvent e = Make(InputEventType::KeyUp);
  e.hasPosition = false;
  e.key = std::move(key);
  return e;
}

}  // namespace showroom
