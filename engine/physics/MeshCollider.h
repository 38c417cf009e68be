#pragma once

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"

namespace showroom {

// The triangles of a mesh in local space. Without `sharedMesh` it uses the mesh of the
// MeshRenderer on the same object, read when colliders are synced (so a renderer filled later,
// e.g. from a model, is picked up). Only front faces are hit unless
// Physics::queriesHitBackfaces is set.
class MeshCollider : public Collider {
 public:
  Ref<Mesh> sharedMesh;

  // The mesh in use: sharedMesh, else the renderer's; null when there is none.
  const Mesh* EffectiveMesh() const;

 protected:
  ShapeDesc Shape() const override;
};

}  // namespace showroom
