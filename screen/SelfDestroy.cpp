/*
 * Adds up frame times and asks the scene to destroy the object when the limit is reached.
 */
#include "screen/SelfDestroy.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace showroom {

void SelfDestroy::Update() {
  destroyTimer += Time::deltaTime;
  if (destroyTimer >= destroyTime) {
    if (Scene* s = scene()) s->Destroy(gameObject());
  }
}

}  // namespace showroom
