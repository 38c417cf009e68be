#include "LookAt.h"

#include "engine/core/MathUtil.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace showroom {

void LookAt::Update() {
  Camera* cam = scene() ? Camera::MainOf(*scene()) : nullptr;
  if (!cam) return;
  const glm::vec3 dir = transform()->position() - cam->transform()->position();
  if (glm::length(dir) < 1e-6f) return;  // no direction to face: keep the last rotation
  targetRotation = math::LookRotation(dir, glm::vec3(0.f, 1.f, 0.f));
  transform()->SetRotation(targetRotation);
}

}  // namespace showroom
