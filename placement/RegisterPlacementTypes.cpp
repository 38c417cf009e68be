/*
 * Enters the placement components in the type registry under their names, each with its base class
 * and the fields and methods listed for it. Repeated calls change nothing.
 */
#include "placement/RegisterPlacementTypes.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "placement/ARCoreObjectPlacementController.h"
#include "placement/AREventsReporter.h"
#include "placement/ARKitObjectPlacementController.h"
#include "placement/ARObjectPlacementController.h"
#include "placement/FloorSearchHint.h"
#include "placement/PlacementController.h"
#include "placement/PlacementPulse.h"

namespace showroom {

void RegisterPlacementTypes() {
  auto& reg = TypeRegistry::Get();
  // One type stands for the whole set: it is registered first, so finding it means an earlier call
  // has been here.
  if (reg.Find<ARObjectPlacementController>()) return;
  // Comes before the two platform controllers, which name it as their base.
  reg.Register<ARObjectPlacementController>("ARObjectPlacementController")
      .Base<BaseObjectPlacementController>()
      .Field("configurationPanel", &ARObjectPlacementController::configurationPanel);
  // The class the application controller looks up in AR mode.
  reg.Register<ARCoreObjectPlacementController>("ARCoreObjectPlacementController").Base<ARObjectPlacementController>();
  reg.Register<ARKitObjectPlacementController>("ARKitObjectPlacementController").Base<ARObjectPlacementController>();
  // Running state such as the countdown is not listed, so it starts from the member defaults.
  reg.Register<PlacementController>("PlacementController")
      .Base<Component>()
      .Field("targetObject", &PlacementController::targetObject)
      .Field("onPlacedFirstTime", &PlacementController::onPlacedFirstTime)
      .Method("PlaceObject", &PlacementController::PlaceObject);
  // The flag for a report already made is likewise left out; only the event list is a setting.
  reg.Register<AREventsReporter>("AREventsReporter")
      .Base<Component>()
      .Field("onPlaneDetected", &AREventsReporter::onPlaneDetected);
  reg.Register<PlacementPulse>("PlacementPulse")
      .Base<Component>()
      .Field("duration", &PlacementPulse::duration)
      .Field("startScale", &PlacementPulse::startScale)
      .Field("endScale", &PlacementPulse::endScale)
      .Field("color", &PlacementPulse::color);
  // Hide is registered by name so that an event wired in data can call it.
  reg.Register<FloorSearchHint>("FloorSearchHint").Base<Component>().Method("Hide", &FloorSearchHint::Hide);
}

}  // namespace showroom
