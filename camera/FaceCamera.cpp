#include "FaceCamera.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace showroom {

void FaceCamera::Update() {
  Camera* cam = scene() ? Camera::MainOf(*scene()) : nullptr;
  if (!cam) return;  // nothing to face
  Transform* self = transform();
  const glm::vec3 c = cam->transform()->position();
  glm::vec3 p = self->position();
  // Looking at 2P - C turns +z along P - C; at the camera's own position the turn is skipped.
  self->LookAt(2.f * p - c);
  p = self->position();
  self->SetLocalScale(glm::vec3(glm::distance(p, c) / REFERENCE_SCALE_DISTANCE));
}

}  // namespace showroom
