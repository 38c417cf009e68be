#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Ray.h"

namespace showroom {

class Collider;

// The process-wide Bullet collision world behind Physics: colliders join it on enable and leave
// it on disable. Bullet types stay inside PhysicsWorld.cpp.
class PhysicsWorld {
 public:
  static PhysicsWorld& Get();
  ~PhysicsWorld();

  void Add(Collider& c);
  void Remove(Collider& c);
  size_t Count() const { return colliders_.size(); }

  // Syncs unless this frame has been synced already; colliders enabled since the last sync are
  // brought in either way (their settings are often set right after they were added).
  void SyncIfNeeded();
  void Sync();

  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, unsigned layerMask, bool hitTriggers, bool hitBackfaces);

 private:
  PhysicsWorld();
  // Rebuilds the shape when its settings changed, moves the object when its pose changed.
  // False when the collider has no usable shape (it is then out of the Bullet world).
  bool Update(Collider& c);

  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::vector<Collider*> colliders_;
  std::vector<Collider*> added_;
  int syncedFrame_ = -1;
};

}  // namespace showroom
