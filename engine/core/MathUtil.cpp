/*
 * Implements the engine's rotation, angle and matrix rules on GLM. Euler and EulerAngles are a
 * pair: the second undoes the exact multiplication order of the first, so neither can change
 * alone. The angle helpers build on Repeat, and Decompose reverses TRS.
 */
#include "MathUtil.h"

#include <cmath>

namespace showroom::math {

glm::quat AngleAxis(float degrees, const glm::vec3& axis) {
  return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

glm::quat Euler(const glm::vec3& d) {
  glm::quat qx = glm::angleAxis(glm::radians(d.x), glm::vec3(1, 0, 0));
  glm::quat qy = glm::angleAxis(glm::radians(d.y), glm::vec3(0, 1, 0));
  glm::quat qz = glm::angleAxis(glm::radians(d.z), glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

// Maps any angle into 0 up to but not including 360: -30 becomes 330 and 370 becomes 10.
static float Wrap360(float deg) {
  float r = std::fmod(deg, 360.f);
  if (r < 0.f) r += 360.f;
  // Values that round to 360 read back as 0.
  if (r >= 360.f - 1e-4f) r = 0.f;
  if (std::fabs(r) < 1e-4f) r = 0.f;
  return r;
}

glm::vec3 EulerAngles(const glm::quat& qIn) {
  glm::quat q = glm::normalize(qIn);
  glm::vec3 fwd = q * glm::vec3(0, 0, 1);
  glm::vec3 right = q * glm::vec3(1, 0, 0);
  glm::vec3 up = q * glm::vec3(0, 1, 0);
  // Rounding can push the value just past 1, where asin would return NaN.
  float sx = glm::clamp(-fwd.y, -1.f, 1.f);
  // Pitch comes out within -90..90, so other angles return in an equivalent form: (120, 0, 0)
  // reads back as (60, 180, 180).
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(fwd.x, fwd.z);
    z = std::atan2(right.y, up.y);
  } else {
    // Gimbal lock: put everything into yaw.
    z = 0.f;
    y = std::atan2(-right.z, right.x);
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& upHint) {
  float len = glm::length(forward);
  if (len < 1e-6f) return glm::quat(1, 0, 0, 0);
  glm::vec3 f = forward / len;
  glm::vec3 r = glm::cross(upHint, f);
  if (glm::length(r) < 1e-6f) {
    // forward parallel to up: pick any perpendicular right
    r = glm::cross(glm::vec3(0, 0, 1), f);
    // Forward lies along z as well, so the x axis is the one left to cross with.
    if (glm::length(r) < 1e-6f) r = glm::cross(glm::vec3(1, 0, 0), f);
  }
  r = glm::normalize(r);
  glm::vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: local x, y, z in world
  return glm::normalize(glm::quat_cast(m));
}

float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

// Floor makes negatives wrap upwards: -30 over 360 gives -30 + 360 = 330. The clamp catches
// rounding at the ends.
float Repeat(float t, float length) { return glm::clamp(t - std::floor(t / length) * length, 0.f, length); }

float DeltaAngle(float a, float b) {
  // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it is 340, then -20.
  float d = Repeat(b - a, 360.f);
  if (d > 180.f) d -= 360.f;
  return d;
}

// The result is not wrapped: halfway from 350 to 10 is 360.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

double RoundHalfEven(double v) { return std::nearbyint(v); }  // default mode: ties to even
int RoundToInt(float v) { return int(std::nearbyint(v)); }

glm::mat4 TRS(const glm::vec3& t, const glm::quat& r, const glm::vec3& s) {
  glm::mat4 m = glm::mat4_cast(r);
  // Scaling the columns applies scale before rotation.
  m[0] *= s.x;
  m[1] *= s.y;
  m[2] *= s.z;
  m[3] = glm::vec4(t, 1.f);
  return m;
}

void Decompose(const glm::mat4& m, glm::vec3& t, glm::quat& r, glm::vec3& s) {
  t = glm::vec3(m[3]);
  glm::vec3 c0(m[0]), c1(m[1]), c2(m[2]);
  s = {glm::length(c0), glm::length(c1), glm::length(c2)};
  // A mirrored matrix does not tell which axis was flipped, so x takes the sign and the rotation
  // absorbs the difference.
  if (glm::dot(glm::cross(c0, c1), c2) < 0) s.x = -s.x;
  // A column of zero scale is left undivided to avoid NaN.
  glm::mat3 rot(s.x != 0 ? c0 / s.x : c0, s.y != 0 ? c1 / s.y : c1, s.z != 0 ? c2 / s.z : c2);
  r = glm::normalize(glm::quat_cast(rot));
}

}  // namespace showroom::math
