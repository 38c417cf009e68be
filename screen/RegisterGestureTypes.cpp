/*
 * Describes the gesture, lifecycle and timer components to the shared type registry, each under a
 * string name with its base, fields and callable methods. One lookup at the top decides whether
 * the whole set is added or skipped.
 */
#include "screen/RegisterGestureTypes.h"

#include "engine/core/TypeRegistry.h"
#include "screen/ActiveOptionWatcher.h"
#include "screen/OptionStepper.h"
#include "screen/SelfDestroy.h"
#include "screen/SwipeEvent.h"
#include "screen/TimedDisable.h"
#include "screen/UIEvents.h"

namespace showroom {

void RegisterGestureTypes() {
  auto& reg = TypeRegistry::Get();
  // SwipeEvent stands for the whole set: finding it means an earlier call ran. The type looked up
  // here has to be one that this function registers, or a second call would register everything
  // again.
  if (reg.Find<SwipeEvent>()) return;
  reg.Register<SwipeEvent>("SwipeEvent")
      .Base<Component>()
      .Field("swapStartPosition", &SwipeEvent::swapStartPosition)
      .Field("swapEndPosition", &SwipeEvent::swapEndPosition)
      .Field("swapLength", &SwipeEvent::swapLength)
      .Field("rightSwapEvent", &SwipeEvent::rightSwapEvent)
      .Field("leftSwapEvent", &SwipeEvent::leftSwapEvent)
      .Field("limitHeight", &SwipeEvent::limitHeight)
      .Field("swapBottomPosition", &SwipeEvent::swapBottomPosition)
      .Field("swapTopPosition", &SwipeEvent::swapTopPosition)
      .Method("TriggerRight", &SwipeEvent::TriggerRight)
      .Method("TriggerLeft", &SwipeEvent::TriggerLeft);
  reg.Register<UIEvents>("UIEvents")
      .Base<Component>()
      .Field("onAwake", &UIEvents::onAwake)
      .Field("onEnable", &UIEvents::onEnable)
      .Field("onDisable", &UIEvents::onDisable);
  reg.Register<TimedDisable>("TimedDisable").Base<Component>().Field("disableTime", &TimedDisable::disableTime);
  reg.Register<SelfDestroy>("SelfDestroy").Base<Component>().Field("destroyTime", &SelfDestroy::destroyTime);
  // Next and Previous take no argument, while Step needs a direction.
  reg.Register<OptionStepper>("OptionStepper")
      .Base<Component>()
      .Field("groupId", &OptionStepper::groupId)
      .Method("Step", &OptionStepper::Step)
      .Method("Next", &OptionStepper::Next)
      .Method("Previous", &OptionStepper::Previous);
  // The provider, the last option and the seen flag are left out: they are run-time state.
  reg.Register<ActiveOptionWatcher>("ActiveOptionWatcher")
      .Base<Component>()
      .Field("panel", &ActiveOptionWatcher::panel)
      .Field("groupId", &ActiveOptionWatcher::groupId);
}

}  // namespace showroom
