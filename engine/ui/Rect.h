/*
 * Holds an axis-aligned rectangle as a minimum corner and a size, and derives the maximum corner,
 * the centre and overlaps from those four floats on demand.
 */
#pragma once
#include <algorithm>

#include <glm/glm.hpp>

namespace showroom {

// An axis-aligned rectangle: position of its minimum corner and its size.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  static Rect MinMax(glm::vec2 mn, glm::vec2 mx) { return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y}; }

  glm::vec2 min() const { return {x, y}; }
  glm::vec2 max() const { return {x + width, y + height}; }
  glm::vec2 size() const { return {width, height}; }
  glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  // Points on all four edges count as inside, so a zero-size rectangle still contains its own
  // corner.
  bool Contains(glm::vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  // Empty (zero size) when the two do not overlap.
  Rect Intersect(const Rect& o) const {
    glm::vec2 mn = glm::max(min(), o.min()), mx = glm::min(max(), o.max());
    // Clamping the maximum to the minimum keeps the size from going negative: spans 0 to 10 and 20
    // to 30 give minimum 20 and maximum 10, so the result has width 0 at x 20.
    return MinMax(mn, glm::max(mn, mx));
  }
  glm::vec4 ToVec4() const { return {x, y, width, height}; }
  bool operator==(const Rect&) const = default;
};

}  // namespace showroom
