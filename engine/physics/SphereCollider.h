#pragma once

#include "engine/physics/Collider.h"

namespace showroom {

// A sphere around `center` (local space). Under a non-uniform scale it takes the largest axis.
class SphereCollider : public Collider {
 public:
  glm::vec3 center{0.f};
  float radius = 0.5f;

 protected:
  ShapeDesc Shape() const override;
};

}  // namespace showroom
