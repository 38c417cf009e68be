#pragma once

#include "engine/physics/Collider.h"

namespace showroom {

// An oriented box around `center` with edge lengths `size`, both in local space.
class BoxCollider : public Collider {
 public:
  glm::vec3 center{0.f};
  glm::vec3 size{1.f};

 protected:
  ShapeDesc Shape() const override;
};

}  // namespace showroom
