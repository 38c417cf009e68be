#include "RegisterSystemTypes.h"

#include "app/AppController.h"
#include "app/EventManager.h"
#include "app/FPSCounterQel.h"
#include "app/ObjectPooler.h"
#include "app/SceneLoader.h"
#include "car/CarModel.h"
#include "car/Door.h"
#include "car/LightmapController.h"
#include "config/CarCustomPanelPreset.h"
#include "config/CarObject.h"
#include "config/InnerCarPartsPreset.h"
#include "config/OuterCarPartsPreset.h"
#include "config/WheelPreset.h"
#include "engine/ar/ARSession.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RegisterUiTypes.h"
#include "placement/BaseObjectPlacementController.h"

namespace showroom {

void RegisterSystemTypes() {
  auto& reg = TypeRegistry::Get();
  if (reg.Find<AppController>()) return;
  RegisterRenderTypes();
  RegisterUiTypes();
  RegisterArTypes();

  // Presets (data assets).
  reg.Register<BasicCarPreset>("BasicCarPreset")
      .Field("partId", &BasicCarPreset::partId)
      .Field("groupId", &BasicCarPreset::groupId)
      .Field("partSprite", &BasicCarPreset::partSprite)
      .Field("availableRegions", &BasicCarPreset::availableRegions)
      .Field("partDependencies", &BasicCarPreset::partDependencies);
  reg.Register<CarPartsPreset>("CarPartsPreset")
      .Base<BasicCarPreset>()
      .Field("partsMaterials", &CarPartsPreset::partsMaterials);
  reg.Register<InnerCarPartsPreset>("InnerCarPartsPreset").Base<CarPartsPreset>();
  reg.Register<OuterCarPartsPreset>("OuterCarPartsPreset").Base<CarPartsPreset>();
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
  reg.Register<CarObject>("CarObject")
      .Base<Component>()
      .Field("configurationGroups", &CarObject::configurationGroups)
      .Field("configurationPresets", &CarObject::configurationPresets)
      .Field("defaultConfigurationPresets", &CarObject::defaultConfigurationPresets)
      .Field("titleShareMessage", &CarObject::titleShareMessage)
      .Field("shareMessage", &CarObject::shareMessage)
      .Method("ActivatePreset", &CarObject::ActivatePreset)
      .Method("LocateListeners", &CarObject::LocateListeners)
      .Method("TrunkEvent", &CarObject::TrunkEvent)
      .Method("WipersEvent", &CarObject::WipersEvent)
      .Interface<ICarConfigurator>();

  // Application core.
  reg.Register<CategorySprites>("CategorySprites")
      .Field("groupId", &CategorySprites::groupId)
      .Field("categoryImage", &CategorySprites::categoryImage);
  reg.Register<AppController>("AppController")
      .Base<Component>()
      .Field("m_Session", &AppController::m_Session)
      .Field("forcedSimpleMode", &AppController::forcedSimpleMode)
      .Field("resolutionScaling", &AppController::resolutionScaling)
      .Field("environment", &AppController::environment)
      .Field("carPrefab", &AppController::carPrefab)
      .Field("loadingText", &AppController::loadingText)
      .Field("loadingPanel", &AppController::loadingPanel)
      .Field("placementNotification", &AppController::placementNotification)
      .Field("uiItemsARNotAR", &AppController::uiItemsARNotAR)
      .Field("simpleCameraStuff", &AppController::simpleCameraStuff)
      .Field("arStuff", &AppController::arStuff)
      .Field("categoriesButtons", &AppController::categoriesButtons)
      .Method("SetCurrentCar", &AppController::SetCurrentCarByName)
      .Method("DisablePlaceable", &AppController::DisablePlaceable)
      .Method("SwitchToARMode", &AppController::SwitchToARMode)
      .Method("SwitchToSimpleMode", &AppController::SwitchToSimpleMode)
      .Method("SetRegion", &AppController::SetRegion)
      .Method("ActivatePreset", &AppController::ActivatePreset)
      .Method("SetConfigurationSprite", &AppController::SetConfigurationSprite)
      .Method("MemoryCollect", &AppController::MemoryCollect)
      .Method("QuitApplication", &AppController::QuitApplication)
      .Coroutine("StartPreparations", &AppController::StartPreparations)
      .Coroutine("LoadCar", &AppController::LoadCar)
      .Interface<ICarInfoProvider>();
  reg.Register<EventManager>("EventManager").Base<Component>();
  reg.Register<ObjectPooler>("ObjectPooler")
      .Base<Component>()
      .Field("pooledObjects", &ObjectPooler::pooledObjects)
      .Field("pooledAmount", &ObjectPooler::pooledAmount)
      .Field("willGrow", &ObjectPooler::willGrow)
      .Method("CleanUnusedObjects", &ObjectPooler::CleanUnusedObjects);
  reg.Register<SceneLoader>("SceneLoader")
      .Base<Component>()
      .Field("loadIndex", &SceneLoader::loadIndex)
      .Field("onStart", &SceneLoader::onStart)
      .Method("LoadScene", &SceneLoader::LoadScene)
      .Method("LoadSceneByName", &SceneLoader::LoadSceneByName);
  reg.Register<FPSCounterQel>("FPSCounterQel")
      .Base<Component>()
      .Field("m_FPSLabelOffsetX", &FPSCounterQel::m_FPSLabelOffsetX)
      .Field("m_FPSLabelOffsetY", &FPSCounterQel::m_FPSLabelOffsetY)
      .Field("m_updateFrequency", &FPSCounterQel::m_updateFrequency);

  // Placement.
  reg.Register<BaseObjectPlacementController>("BaseObjectPlacementController")
      .Base<Component>()
      .Field("enviroment", &BaseObjectPlacementController::enviroment)
      .Field("placeParticle", &BaseObjectPlacementController::placeParticle)
      .Field("placementPanel", &BaseObjectPlacementController::placementPanel)
      .Field("postPlacementPanel", &BaseObjectPlacementController::postPlacementPanel)
      .Coroutine("PlaceObject", &BaseObjectPlacementController::PlaceObjectByName);
}

}  // namespace showroom
