#pragma once
#include "engine/ui/UiDrawList.h"

namespace showroom {

class Scene;

// Walks every enabled canvas of a scene in drawing order and collects its graphics as quads,
// with canvas-group alpha and RectMask2D clipping applied.
class UiRenderer {
 public:
  static void Build(const Scene& scene, UiDrawList& out);
};

}  // namespace showroom
