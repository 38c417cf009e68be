/*
 * Sets the scale first, then moves the object in world space, changing its depth alone.
 */
#include "screen/UIScreenspaceCameraFix.h"

#include "engine/core/Transform.h"

namespace showroom {

void UIScreenspaceCameraFix::Start() {
  Transform* t = transform();
  t->SetLocalScale({1.f, 1.f, 1.f});
  glm::vec3 p = t->position();
  t->SetPosition({p.x, p.y, DEPTH});
}

}  // namespace showroom
