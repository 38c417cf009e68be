#pragma once

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace showroom {

// Turns its object to face away from the main camera, as FaceCamera does, without scaling it.
class LookAt : public Component {
 public:
  void Update() override;

  glm::quat TargetRotation() const { return targetRotation; }

 private:
  glm::quat targetRotation{1.f, 0.f, 0.f, 0.f};
};

}  // namespace showroom
