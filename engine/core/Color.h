/*
 * A plain value type whose sums and products work per component, alpha included. Nothing is
 * clamped: White() + White() has 2 in all four components.
 */
#pragma once
#include <glm/vec4.hpp>

namespace showroom {

// Linear RGBA colour, components 0..1.
struct Color {
  // A default colour is opaque black, unlike Clear(), whose alpha is 0.
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
  glm::vec4 ToVec4() const { return {r, g, b, a}; }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  bool operator==(const Color&) const = default;
  Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  // Scales alpha too: White() * 0.5f is half transparent.
  Color operator*(float f) const { return {r * f, g * f, b * f, a * f}; }
  Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
};

}  // namespace showroom
