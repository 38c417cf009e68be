/*
 * Runs both registration steps; each returns early once its types are known, so repeated calls add
 * nothing.
 */
#include "screen/RegisterScreenTypes.h"

#include "engine/core/TypeRegistry.h"
#include "screen/RegisterModeTypes.h"
#include "screen/RegisterGestureTypes.h"

namespace showroom {

void RegisterScreenTypes() {
  RegisterGestureTypes();
  auto& reg = TypeRegistry::Get();
  (void)reg;
  RegisterModeTypes();
}

}  // namespace showroom
