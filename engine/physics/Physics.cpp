/*
 * A static front to the single PhysicsWorld: it turns the global query settings into plain flags
 * and passes each call on.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace showroom {

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, unsigned layerMask,
                                           QueryTriggerInteraction triggers) {
  // Only UseGlobal reads the setting; Collide gives true and Ignore false, whatever the setting
  // says.
  const bool hitTriggers = triggers == QueryTriggerInteraction::UseGlobal ? queriesHitTriggers
                                                                          : triggers == QueryTriggerInteraction::Collide;
  return PhysicsWorld::Get().Raycast(ray, maxDistance, layerMask, hitTriggers, queriesHitBackfaces);
}

void Physics::SyncTransforms() { PhysicsWorld::Get().Sync(); }

size_t Physics::ColliderCount() { return PhysicsWorld::Get().Count(); }

void Physics::ResetSettings() {
  queriesHitTriggers = true;
  queriesHitBackfaces = false;
}

}  // namespace showroom
