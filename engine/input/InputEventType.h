/*
 * Names the kinds of raw input events, from touch, mouse, wheel and keyboard.
 */
#pragma once

namespace showroom {

enum class InputEventType {
  PointerDown,
  PointerMove,
  PointerUp,
  PointerCancel,
  MouseButtonDown,
  MouseButtonUp,
  MouseMove,
  Wheel,
  KeyDown,
  KeyUp,
};

const char* ToString(InputEventType type);

}  // namespace showroom
