#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace showroom {

// Engine math semantics on top of GLM. Frame: x right, y up, z forward; degrees at every API.
namespace math {

constexpr float PI = 3.14159265358979323846f;

// Rotation that applies z (roll), then x (pitch), then y (yaw about the world vertical).
glm::quat Euler(const glm::vec3& degrees);
inline glm::quat Euler(float x, float y, float z) { return Euler(glm::vec3(x, y, z)); }
// Euler angles of a rotation, each in 0..360.
glm::vec3 EulerAngles(const glm::quat& q);
// Rotation looking along forward with up as close to the given up as possible.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));
glm::quat AngleAxis(float degrees, const glm::vec3& axis);

inline float Clamp01(float t) { return t < 0.f ? 0.f : (t > 1.f ? 1.f : t); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * Clamp01(t); }
inline glm::vec2 Lerp(const glm::vec2& a, const glm::vec2& b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t);
// Interpolates between two angles along the shorter way round, t clamped.
float LerpAngle(float a, float b, float t);
// Signed shortest difference b - a in -180..180.
float DeltaAngle(float a, float b);
float Repeat(float t, float length);

// Round to nearest, ties to even (2.5 -> 2, 3.5 -> 4).
double RoundHalfEven(double v);
int RoundToInt(float v);

// Composes translation, rotation and scale into a matrix.
glm::mat4 TRS(const glm::vec3& t, const glm::quat& r, const glm::vec3& s);
// Splits an affine matrix into translation, rotation, scale (no shear).
void Decompose(const glm::mat4& m, glm::vec3& t, glm::quat& r, glm::vec3& s);

}  // namespace math
}  // namespace showroom
