#include "engine/physics/BoxCollider.h"

#include "engine/core/Transform.h"

namespace showroom {

Collider::ShapeSpec BoxCollider::Shape() const {
  ShapeSpec s;
  s.kind = ShapeSpec::Kind::Box;
  s.center = center;
  s.halfExtents = glm::abs(size * transform()->lossyScale()) * 0.5f;
  return s;
}

}  // namespace showroom
