#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace showroom {

Collider::ShapeDesc CapsuleCollider::Shape() const {
  ShapeDesc s;
  s.kind = ShapeDesc::Kind::Capsule;
  s.center = center;
  s.axis = std::clamp(direction, 0, 2);
  glm::vec3 k = glm::abs(transform()->lossyScale());
  // The radius follows the larger of the two axes across the capsule.
  float across = s.axis == 0 ? std::max(k.y, k.z) : s.axis == 1 ? std::max(k.x, k.z) : std::max(k.x, k.y);
  s.radius = std::abs(radius) * across;
  s.height = std::abs(height) * k[s.axis];
  return s;
}

}  // namespace showroom
