/*
 * Describes three touch-picking components to the type registry, after the physics types. The
 * function may be reached more than once, since other registration functions call it too, and a
 * check on one type stops a second round.
 */
#include "car/RegisterTouchPickingTypes.h"

#include "car/CarPressed.h"
#include "car/ClickableBackCollider.h"
#include "car/ColliderEvent.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/RegisterPhysicsTypes.h"

namespace showroom {

void RegisterTouchPickingTypes() {
  RegisterPhysicsTypes();
  auto& reg = TypeRegistry::Get();
  // ColliderEvent is registered first and marks the batch as done; the two types after it are not
  // checked separately.
  if (reg.Find<ColliderEvent>()) return;
  reg.Register<ColliderEvent>("ColliderEvent")
      .Base<Component>()
      .Field("triggerEvent", &ColliderEvent::triggerEvent)
      .Method("TriggerEvents", &ColliderEvent::TriggerEvents);
  // No method is listed, so only the press time is reachable by name.
  reg.Register<CarPressed>("CarPressed").Base<Component>().Field("carPressTime", &CarPressed::carPressTime);
  reg.Register<ClickableBackCollider>("ClickableBackCollider")
      .Base<Component>()
      .Field("leftPanel", &ClickableBackCollider::leftPanel)
      .Field("menuObject", &ClickableBackCollider::menuObject)
      .Field("photoObject", &ClickableBackCollider::photoObject)
      .Field("leftActiveEvent", &ClickableBackCollider::leftActiveEvent)
      .Field("hideUIEvent", &ClickableBackCollider::hideUIEvent)
      .Field("showUIEvent", &ClickableBackCollider::showUIEvent)
      .Method("ScreenClicked", &ClickableBackCollider::ScreenClicked);
}

}  // namespace showroom
