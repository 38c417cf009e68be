/*
 * Registers the component base and the transform once; finding Transform already registered makes
 * later calls do nothing.
 */
#include "RegisterCoreTypes.h"

#include "Transform.h"
#include "TypeRegistry.h"

namespace showroom {

void RegisterCoreTypes() {
  auto& reg = TypeRegistry::Get();
  if (reg.Find<Transform>()) return;
  reg.Register<Component>("Component");
  reg.Register<Transform>("Transform").Base<Component>().Method("SetActive", &Transform::SetGameObjectActive);
}

}  // namespace showroom
