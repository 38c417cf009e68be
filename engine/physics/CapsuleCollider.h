#pragma once

#include "engine/physics/Collider.h"

namespace showroom {

// A capsule around `center` along local axis `direction` (0 x, 1 y, 2 z). `height` is the whole
// length, caps included; below 2 × radius it is a sphere.
class CapsuleCollider : public Collider {
 public:
  glm::vec3 center{0.f};
  float radius = 0.5f;
  float height = 2.f;
  int direction = 1;

 protected:
  ShapeDesc Shape() const override;
};

}  // namespace showroom
