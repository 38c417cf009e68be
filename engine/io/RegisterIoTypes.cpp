/*
 * Makes the io asset types known to the type registry, base before derived; an already registered
 * Template ends it early.
 */
#include "engine/io/RegisterIoTypes.h"

#include "engine/core/RegisterCoreTypes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/Template.h"

namespace showroom {

void RegisterIoTypes() {
  RegisterCoreTypes();
  auto& reg = TypeRegistry::Get();
  if (reg.Find<Template>()) return;
  if (!reg.Find<Asset>()) reg.Register<Asset>("Asset");
  reg.Register<Template>("Template").Base<Asset>();
}

}  // namespace showroom
