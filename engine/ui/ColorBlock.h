#pragma once
#include "engine/core/Color.h"

namespace showroom {

// Tints of a button for each of its states.
struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.9608f, 0.9608f, 0.9608f, 1};
  Color pressedColor{0.7843f, 0.7843f, 0.7843f, 1};
  Color selectedColor{0.9608f, 0.9608f, 0.9608f, 1};
  Color disabledColor{0.7843f, 0.7843f, 0.7843f, 0.502f};
  float colorMultiplier = 1.f;  // 1..5
  float fadeDuration = 0.f;     // seconds; 0 changes the tint at once
  // What a new button starts with (a block built field by field fades instantly).
  static ColorBlock defaultColorBlock() {
    ColorBlock b;
    b.fadeDuration = 0.1f;
    return b;
  }
  bool operator==(const ColorBlock&) const = default;
};

}  // namespace showroom
