#pragma once
#include "engine/core/Color.h"

namespace showroom {

// How an immediate-mode label is drawn.
struct GuiStyle {
  float fontSize = 14.f;
  Color color = Color::White();
  bool richText = true;
};

}  // namespace showroom
