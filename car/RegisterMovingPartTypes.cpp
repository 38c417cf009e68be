/*
 * Describes the car's lights, door and roof actions and small event helpers to the type registry,
 * so that they can be named in text. The touch-picking types are registered first, through a
 * function with a guard of its own.
 */
#include "car/RegisterMovingPartTypes.h"

#include "car/CameraSwitchActions.h"
#include "car/CarLights.h"
#include "car/CarMovingPartsInfoProvider.h"
#include "car/EventContainer.h"
#include "car/HardcodedEvents.h"
#include "car/RegisterTouchPickingTypes.h"
#include "engine/core/TypeRegistry.h"

namespace showroom {

void RegisterMovingPartTypes() {
  RegisterTouchPickingTypes();
  auto& reg = TypeRegistry::Get();
  // CarLights is the marker for the whole batch: if it is already known, none of the five types
  // below is added, even one that is still absent.
  if (reg.Find<CarLights>()) return;
  reg.Register<CarLights>("CarLights")
      .Base<Component>()
      .Field("blockingColliders", &CarLights::blockingColliders)
      .Method("ToggleLights", &CarLights::ToggleLights)
      .Method("LightsEvent", &CarLights::LightsEvent);
  reg.Register<CarMovingPartsInfoProvider>("CarMovingPartsInfoProvider")
      .Base<Component>()
      .Field("doorsCEvent", &CarMovingPartsInfoProvider::doorsCEvent)
      .Field("roofCEventClosed", &CarMovingPartsInfoProvider::roofCEventClosed)
      .Field("roofCEventOpened", &CarMovingPartsInfoProvider::roofCEventOpened)
      .Field("doorsLMController", &CarMovingPartsInfoProvider::doorsLMController);
  // Exposes methods only; there is no field to set from data.
  reg.Register<CameraSwitchActions>("CameraSwitchActions")
      .Base<Component>()
      .Method("OpenTheDoors", &CameraSwitchActions::OpenTheDoors)
      .Method("CloseTheDoors", &CameraSwitchActions::CloseTheDoors)
      .Method("OpenTheRoof", &CameraSwitchActions::OpenTheRoof)
      .Method("CloseTheRoof", &CameraSwitchActions::CloseTheRoof);
  reg.Register<HardcodedEvents>("HardcodedEvents")
      .Base<Component>()
      .Field("roofFixObject", &HardcodedEvents::roofFixObject)
      .Method("RoofFixOn", &HardcodedEvents::RoofFixOn)
      .Method("RoofFixOff", &HardcodedEvents::RoofFixOff);
  // Its event is exposed as a field but no method is, so it cannot be invoked by name through this
  // entry.
  reg.Register<EventContainer>("EventContainer").Base<Component>().Field("containedEvent", &EventContainer::containedEvent);
}

}  // namespace showroom
