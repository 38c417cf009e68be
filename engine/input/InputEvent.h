#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/input/InputEventType.h"

namespace showroom {

// One raw event from a platform or a script. Only the fields that belong to the type are
// meaningful; build events with the named constructors.
struct InputEvent {
  InputEventType type = InputEventType::MouseMove;
  int fingerId = 0;             // Pointer*
  int button = 0;               // MouseButton*: 0 left, 1 right, 2 middle
  glm::vec2 position{0.0f};     // screen pixels, x right, y up, origin bottom-left
  bool hasPosition = true;      // PointerUp/PointerCancel may leave the finger where it was
  float wheelDelta = 0.0f;      // Wheel: positive away from the user
  std::string key;              // Key*: "Escape", "Space", "A", "LeftShift", ...

  static InputEvent PointerDown(int fingerId, glm::vec2 position);
  static InputEvent PointerMove(int fingerId, glm::vec2 position);
  static InputEvent PointerUp(int fingerId);
  static InputEvent PointerUp(int fingerId, glm::vec2 position);
  static InputEvent PointerCancel(int fingerId);
  static InputEvent MouseButtonDown(int button, glm::vec2 position);
  static InputEvent MouseButtonUp(int button, glm::vec2 position);
  static InputEvent MouseMove(glm::vec2 position);
  static InputEvent Wheel(float delta);
  static InputEvent KeyDown(std::string key);
  static InputEvent KeyUp(std::string key);

  bool operator==(const InputEvent&) const = default;
};

}  // namespace showroom
