/*
 * Describes two animator components to the type registry, binding text names to member pointers
 * for their fields and callable methods. The animation types are registered first.
 */
#include "car/RegisterCarAnimationTypes.h"

#include "car/AnimationLayerWeightChanger.h"
#include "car/AnimationTrigger.h"
#include "engine/anim/RegisterAnimTypes.h"
#include "engine/core/TypeRegistry.h"

namespace showroom {

void RegisterCarAnimationTypes() {
  RegisterAnimTypes();
  auto& reg = TypeRegistry::Get();
  // AnimationTrigger stands for the whole batch: once it is found, both registrations below are
  // skipped. Registering it alone elsewhere beforehand would therefore leave
  // AnimationLayerWeightChanger out.
  if (reg.Find<AnimationTrigger>()) return;
  // The quoted names are what text refers to, so renaming one breaks data that uses it.
  reg.Register<AnimationTrigger>("AnimationTrigger")
      .Base<Component>()
      .Field("animators", &AnimationTrigger::animators)
      .Field("isTrigger", &AnimationTrigger::isTrigger)
      .Field("triggerPropertyName", &AnimationTrigger::triggerPropertyName)
      .Field("additionalTriggerEvent", &AnimationTrigger::additionalTriggerEvent)
      .Method("TriggerAnimation", &AnimationTrigger::TriggerAnimation)
      .Method("SetAnimationActive", &AnimationTrigger::SetAnimationActive);
  reg.Register<AnimationLayerWeightChanger>("AnimationLayerWeightChanger")
      .Base<Component>()
      .Field("animators", &AnimationLayerWeightChanger::animators)
      .Field("layerPropertyName", &AnimationLayerWeightChanger::layerPropertyName)
      .Method("SetValue", &AnimationLayerWeightChanger::SetValue)
      .Method("SetLayerWeight", &AnimationLayerWeightChanger::SetLayerWeight);
}

}  // namespace showroom
