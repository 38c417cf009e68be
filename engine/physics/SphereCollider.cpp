/*
 * Leaves the centre unscaled in local space but scales the radius: 0.5 under a scale of (1, -3, 2)
 * becomes 1.5.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace showroom {

Collider::ShapeDesc SphereCollider::Shape() const {
  ShapeDesc s;
  s.kind = ShapeDesc::Kind::Sphere;
  s.center = center;
  glm::vec3 k = glm::abs(transform()->lossyScale());
  s.radius = std::abs(radius) * std::max({k.x, k.y, k.z});
  return s;
}

}  // namespace showroom
