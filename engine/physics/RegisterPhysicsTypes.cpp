/*
 * Describes the collider types to the type registry, each with its name, its base and the fields
 * it exposes. The shared isTrigger field is registered on Collider alone, and the concrete kinds
 * name Collider as their base.
 */
#include "engine/physics/RegisterPhysicsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/RegisterRenderTypes.h"

namespace showroom {

void RegisterPhysicsTypes() {
  // Runs on every call, before the check below, so it has to bear being repeated.
  RegisterRenderTypes();
  auto& reg = TypeRegistry::Get();
  // Collider is the first type registered here, so finding it means an earlier call has already
  // done the work.
  if (reg.Find<Collider>()) return;
  reg.Register<Collider>("Collider").Base<Component>().Field("isTrigger", &Collider::isTrigger);
  reg.Register<BoxCollider>("BoxCollider")
      .Base<Collider>()
      .Field("center", &BoxCollider::center)
      .Field("size", &BoxCollider::size);
  reg.Register<SphereCollider>("SphereCollider")
      .Base<Collider>()
      .Field("center", &SphereCollider::center)
      .Field("radius", &SphereCollider::radius);
  reg.Register<CapsuleCollider>("CapsuleCollider")
      .Base<Collider>()
      .Field("center", &CapsuleCollider::center)
      .Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction);
  reg.Register<MeshCollider>("MeshCollider").Base<Collider>().Field("sharedMesh", &MeshCollider::sharedMesh);
}

}  // namespace showroom
