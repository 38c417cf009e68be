#pragma once

#include <glm/glm.hpp>

#include "engine/core/Ref.h"

namespace showroom {

class Collider;

// The nearest surface a ray met: the collider, the world point and the surface normal there
// (unit length, facing the ray's side), and the distance along the ray.
struct RaycastHit {
  Ref<Collider> collider;
  glm::vec3 point{0.f};
  glm::vec3 normal{0.f, 1.f, 0.f};
  float distance = 0.f;
};

}  // namespace showroom
