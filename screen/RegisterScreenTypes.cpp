#include "screen/RegisterScreenTypes.h"

#include "engine/core/TypeRegistry.h"
#include "screen/RegisterModeTypes.h"

namespace showroom {

void RegisterScreenTypes() {
  auto& reg = TypeRegistry::Get();
  (void)reg;
  RegisterModeTypes();
}

}  // namespace showroom
