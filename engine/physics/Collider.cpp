/*
 * Ties a collider's membership in the physics world to its component events, with the destructor
 * as the last point of removal.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/ColliderBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace showroom {

Collider::Collider() = default;

Collider::Collider(const Collider& other) : Component(other), isTrigger(other.isTrigger) {}

Collider::~Collider() {
  // The world holds raw pointers to colliders; without a body this one was never added.
  if (body_) PhysicsWorld::Get().Remove(*this);
}

void Collider::OnEnable() { PhysicsWorld::Get().Add(*this); }
void Collider::OnDisable() { PhysicsWorld::Get().Remove(*this); }
void Collider::OnDestroy() { PhysicsWorld::Get().Remove(*this); }

bool Collider::IsInWorld() const { return body_ && body_->inBullet; }

}  // namespace showroom
