#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace showroom {

// A position and rotation in world space (the session's frame: y up, +z forward).
struct ARPose {
  glm::vec3 position{0.f};
  glm::quat rotation{1.f, 0.f, 0.f, 0.f};

  glm::vec3 forward() const { return rotation * glm::vec3(0.f, 0.f, 1.f); }
  glm::vec3 up() const { return rotation * glm::vec3(0.f, 1.f, 0.f); }
  glm::vec3 right() const { return rotation * glm::vec3(1.f, 0.f, 0.f); }
  bool operator==(const ARPose&) const = default;
};

}  // namespace showroom
