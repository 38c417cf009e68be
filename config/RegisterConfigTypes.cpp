/*
 * Describes the presets, the light and door components, the car model binding and the car's
 * configuration to the shared type registry, so that their fields and methods can be reached by
 * name. A single function does the work in one pass: it checks whether it has run before, has the
 * io and render types registered, adds its own types with base presets ahead of the presets
 * derived from them, and ends by declaring four interfaces to InterfaceHelper. The registry itself
 * holds the state between calls.
 */
#include "RegisterConfigTypes.h"

#include "car/CarModel.h"
#include "car/Door.h"
#include "car/LightmapController.h"
#include "config/CarCustomPanelPreset.h"
#include "config/CarObject.h"
#include "config/ICarInfoProvider.h"
#include "config/IConfigurationChangedListener.h"
#include "config/InnerCarPartsPreset.h"
#include "config/InterfaceHelper.h"
#include "config/ModelVariantCar.h"
#include "config/OuterCarPartsPreset.h"
#include "config/WheelPreset.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/RegisterIoTypes.h"
#include "engine/render/Material.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/render/Sprite.h"

namespace showroom {

// The string names are separate from the C++ names: renaming a member in its class leaves the
// registered name as it was, while changing a string here changes what a lookup by name has to ask
// for.
void RegisterConfigTypes() {
  auto& reg = TypeRegistry::Get();
  // CarObject is the marker for the whole pass: once it is found, a repeat call returns before
  // anything is registered twice. If its registration moves out of this function, the check has to
  // move to another type.
  if (reg.Find<CarObject>()) return;
  RegisterIoTypes();
  RegisterRenderTypes();

  // Presets (data assets).
  reg.Register<BasicCarPreset>("BasicCarPreset")
      .Field("partId", &BasicCarPreset::partId)
      .Field("groupId", &BasicCarPreset::groupId)
      .Field("partSprite", &BasicCarPreset::partSprite)
      .Field("availableRegions", &BasicCarPreset::availableRegions)
      .Field("partDependencies", &BasicCarPreset::partDependencies);
  // The fields of the base preset are declared once, above; this entry adds just the materials.
  reg.Register<CarPartsPreset>("CarPartsPreset")
      .Base<BasicCarPreset>()
      .Field("partsMaterials", &CarPartsPreset::partsMaterials);
  // The inner and outer presets add no fields of their own. Separate entries keep the two kinds
  // apart by type name while both take partsMaterials from CarPartsPreset.
  reg.Register<InnerCarPartsPreset>("InnerCarPartsPreset").Base<CarPartsPreset>();
  reg.Register<OuterCarPartsPreset>("OuterCarPartsPreset").Base<CarPartsPreset>();
  // Based directly on the basic preset, since a wheel set has no materials and so no
  // partsMaterials to describe.
  reg.Register<WheelPreset>("WheelPreset").Base<BasicCarPreset>();
  reg.Register<SerializedList>("SerializedList").Field("mList", &SerializedList::mList);
  reg.Register<CarCustomPanelPreset>("CarCustomPanelPreset")
      .Base<BasicCarPreset>()
      .Field("partsMaterialsArray", &CarCustomPanelPreset::partsMaterialsArray);

  // Baked light and doors.
  reg.Register<LightmappedObjects>("LightmappedObjects")
      .Field("lightmapOpen", &LightmappedObjects::lightmapOpen)
      .Field("lightmapClosed", &LightmappedObjects::lightmapClosed)
      .Field("rmOpen", &LightmappedObjects::rmOpen)
      .Field("rmClosed", &LightmappedObjects::rmClosed)
      .Field("lerpPower", &LightmappedObjects::lerpPower)
      .Field("lightmappedObjects", &LightmappedObjects::lightmappedObjects);
  reg.Register<LightmapController>("LightmapController")
      .Base<Component>()
      .Field("door", &LightmapController::door)
      .Field("lightmaps", &LightmapController::lightmaps)
      .Method("BlendLightmaps", &LightmapController::BlendLightmaps);
  // The running values of the blend are registered beside the set-up, so code that walks a door's
  // fields meets both.
  reg.Register<Door>("Door")
      .Base<Component>()
      .Field("lmController", &Door::lmController)
      .Field("openTime", &Door::openTime)
      .Field("currentBlend", &Door::currentBlend)
      .Field("targetBlend", &Door::targetBlend)
      .Field("openTimer", &Door::openTimer)
      .Field("opened", &Door::opened)
      .Field("blending", &Door::blending)
      .Method("DoorsEvent", &Door::DoorsEvent);

  reg.Register<CarModel>("CarModel")
      .Base<Component>()
      .Field("model", &CarModel::model)
      .Field("modelPath", &CarModel::modelPath);

  // The car's configuration.
  reg.Register<PartsList>("PartsList").Field("parts", &PartsList::parts);
  reg.Register<ConfigurationCategoryItem>("ConfigurationCategoryItem")
      .Field("partId", &ConfigurationCategoryItem::partId)
      .Field("itemGameObjects", &ConfigurationCategoryItem::itemGameObjects);
  reg.Register<ConfigurationCategory>("ConfigurationCategory")
      .Field("groupId", &ConfigurationCategory::groupId)
      .Field("materialGroupParts", &ConfigurationCategory::materialGroupParts)
      .Field("switchableItems", &ConfigurationCategory::switchableItems);
  // The Interface entry ties this class to ICarConfigurator, and the contract itself is declared
  // to InterfaceHelper at the end of the function.
  reg.Register<CarObject>("CarObject")
      .Base<Component>()
      .Field("configurationGroups", &CarObject::configurationGroups)
      .Field("configurationPresets", &CarObject::configurationPresets)
      .Field("defaultConfigurationPresets", &CarObject::defaultConfigurationPresets)
      .Field("titleShareMessage", &CarObject::titleShareMessage)
      .Field("shareMessage", &CarObject::shareMessage)
      .Method("ActivatePreset", &CarObject::ActivatePreset)
      .Method("SetConfigurationPreset", &CarObject::SetConfigurationPreset)
      .Method("LocateListeners", &CarObject::LocateListeners)
      .Method("TrunkEvent", &CarObject::TrunkEvent)
      .Method("WipersEvent", &CarObject::WipersEvent)
      .Interface<ICarConfigurator>();
  // A model's variants as the car's exterior colours. Its presets are made at run time from the
  // renderers of the imported model they switch, so no data file names them.
  reg.Register<ModelVariantCar>("ModelVariantCar").Base<Component>().Field("startVariant", &ModelVariantCar::startVariant);

  // The contracts the interface lookup knows; classes of other layers add theirs the same way.
  InterfaceHelper::DeclareSystemInterface<ICarConfigurator>();
  // No registration above names an implementer for this contract or for the two after it.
  InterfaceHelper::DeclareSystemInterface<ICarInfoProvider>();
  InterfaceHelper::DeclareSystemInterface<IConfigurationChangedListener>();
  InterfaceHelper::DeclareSystemInterface<IPartMaterialsProviter>();

}

}  // namespace showroom
