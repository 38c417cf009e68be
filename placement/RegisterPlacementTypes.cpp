#include "placement/RegisterPlacementTypes.h"

#include "engine/core/TypeRegistry.h"
#include "placement/ARKitObjectPlacementController.h"
#include "placement/ARObjectPlacementController.h"
#include "placement/PlacementPulse.h"

namespace showroom {

void RegisterPlacementTypes() {
  auto& reg = TypeRegistry::Get();
  if (reg.Find<ARObjectPlacementController>()) return;
  reg.Register<ARObjectPlacementController>("ARObjectPlacementController")
      .Base<BaseObjectPlacementController>()
      .Field("configurationPanel", &ARObjectPlacementController::configurationPanel);
  reg.Register<ARKitObjectPlacementController>("ARKitObjectPlacementController").Base<ARObjectPlacementController>();
  reg.Register<PlacementPulse>("PlacementPulse")
      .Base<Component>()
      .Field("duration", &PlacementPulse::duration)
      .Field("startScale", &PlacementPulse::startScale)
      .Field("endScale", &PlacementPulse::endScale)
      .Field("color", &PlacementPulse::color);
}

}  // namespace showroom
