/*
 * Describes the box to the physics world: the centre stays local, the half extents are
 * world-scaled.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Transform.h"

namespace showroom {

Collider::ShapeDesc BoxCollider::Shape() const {
  ShapeDesc s;
  s.kind = ShapeDesc::Kind::Box;
  s.center = center;
  // Mirroring scales still give positive extents: size 2 at scale -3 gives 3.
  s.halfExtents = glm::abs(size * transform()->lossyScale()) * 0.5f;
  return s;
}

}  // namespace showroom
