#pragma once
#include "engine/ui/Rect.h"

namespace showroom {

class Canvas;

// What the walk over a canvas knows at one element: the canvas, the alpha of the canvas groups
// above it and the clip rectangle (screen pixels) of the masks above it.
struct UiDrawContext {
  const Canvas* canvas = nullptr;
  float alpha = 1.f;
  bool clipped = false;
  Rect clipRect;
  // Screen pixels per canvas unit, for sharp text.
  float pixelScale = 1.f;
};

}  // namespace showroom
