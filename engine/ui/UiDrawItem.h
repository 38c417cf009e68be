#pragma once
#include <array>

#include <glm/glm.hpp>

#include "engine/ui/Rect.h"

namespace showroom {

class Texture;

// One textured, coloured quad in screen pixels (origin bottom-left, y up). Corners run
// bottom-left, top-left, top-right, bottom-right; uvRect is (u, v, w, h) with v = 0 at the
// image's bottom. A null texture draws the colour alone.
struct UiDrawItem {
  std::array<glm::vec2, 4> corners{};
  glm::vec4 uvRect{0.f, 0.f, 1.f, 1.f};
  const Texture* texture = nullptr;
  glm::vec4 color{1.f};
  bool clipped = false;
  Rect clipRect;

  // Axis-aligned (no rotation or perspective): drawable as a plain rectangle.
  bool IsAxisAligned() const {
    return corners[0].x == corners[1].x && corners[2].x == corners[3].x && corners[0].y == corners[3].y &&
           corners[1].y == corners[2].y;
  }
};

}  // namespace showroom
