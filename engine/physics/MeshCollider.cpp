#include "engine/physics/MeshCollider.h"

#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace showroom {

const Mesh* MeshCollider::EffectiveMesh() const {
  if (const Mesh* m = sharedMesh.Get()) return m;
  const MeshRenderer* r = GetComponent<MeshRenderer>();
  return r ? r->mesh.Get() : nullptr;
}

Collider::ShapeSpec MeshCollider::Shape() const {
  ShapeSpec s;
  const Mesh* m = EffectiveMesh();
  if (!m) return s;  // nothing to hit
  s.kind = ShapeSpec::Kind::Mesh;
  s.mesh = m;
  s.meshVersion = m->Version();
  s.scale = transform()->lossyScale();
  return s;
}

}  // namespace showroom
