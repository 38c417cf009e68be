#include "screen/RegisterScreenTypes.h"

#include "engine/core/TypeRegistry.h"

namespace showroom {

void RegisterScreenTypes() {
  auto& reg = TypeRegistry::Get();
  (void)reg;
}

}  // namespace showroom
