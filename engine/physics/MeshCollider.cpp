/*
 * Picks the mesh to collide with and describes it by pointer, version and scale, so that the world
 * can tell when to rebuild.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace showroom {

const Mesh* MeshCollider::EffectiveMesh() const {
  if (const Mesh* m = sharedMesh.Get()) return m;
  const MeshRenderer* r = GetComponent<MeshRenderer>();
  return r ? r->mesh.Get() : nullptr;
}

Collider::ShapeDesc MeshCollider::Shape() const {
  ShapeDesc s;
  const Mesh* m = EffectiveMesh();
  if (!m) return s;  // nothing to hit
  s.kind = ShapeDesc::Kind::Mesh;
  s.mesh = m;
  // A new version makes the description differ even when the mesh pointer is the same.
  s.meshVersion = m->Version();
  s.scale = transform()->lossyScale();
  return s;
}

}  // namespace showroom
