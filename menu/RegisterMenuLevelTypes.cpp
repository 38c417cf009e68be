#include "menu/RegisterMenuLevelTypes.h"

#include "engine/anim/RegisterAnimTypes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RegisterUiTypes.h"
#include "menu/SpriteSwap.h"
#include "menu/UIAnimation.h"

namespace showroom {

void RegisterMenuLevelTypes() {
  RegisterUiTypes();
  RegisterAnimTypes();
  auto& reg = TypeRegistry::Get();
  if (reg.Find<UIAnimation>()) return;
  reg.Register<UIAnimation>("UIAnimation")
      .Base<Component>()
      .Field("rootDisableObject", &UIAnimation::rootDisableObject)
      .Method("Activate", &UIAnimation::Activate)
      .Method("DelayedDisable", &UIAnimation::DelayedDisable)
      .Method("AditionalDisable", &UIAnimation::AditionalDisable)
      .Method("DisableAnimation", &UIAnimation::DisableAnimation)
      .Method("Disable", &UIAnimation::Disable);
  reg.Register<SpriteSwap>("SpriteSwap")
      .Base<Component>()
      .Field("sprBack", &SpriteSwap::sprBack)
      .Field("sprOK", &SpriteSwap::sprOK)
      .Method("SetMenuLevelOne", &SpriteSwap::SetMenuLevelOne)
      .Method("SetMenuLevelZero", &SpriteSwap::SetMenuLevelZero);
}

}  // namespace showroom
