/*
 * Fills the type registry with the application's components, tying name strings to C++ members. It
 * calls the registration functions of the UI, AR, configuration, camera and car layers, then
 * registers the core and placement types itself, and ends with the placement, menu, screen, region
 * and configuration code groups. The registry is shared state, so this has to run before anything
 * looks these types up by name. The strings are what saved files refer to: a C++ member can be
 * renamed freely, but a changed string no longer matches existing files.
 */
#include "RegisterSystemTypes.h"

#include "app/AppController.h"
#include "app/RegisterConfigurationCodeTypes.h"
#include "app/EventManager.h"
#include "app/FPSCounterQel.h"
#include "app/ObjectPooler.h"
#include "app/SceneLoader.h"
#include "app/ShownWhileGroupActive.h"
#include "camera/RegisterCameraTypes.h"
#include "car/RegisterCarAnimationTypes.h"
#include "car/RegisterCarAudioTypes.h"
#include "car/RegisterMovingPartTypes.h"
#include "car/RegisterTouchPickingTypes.h"
#include "config/RegisterConfigTypes.h"
#include "engine/ar/ARSession.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RegisterUiTypes.h"
#include "menu/RegisterMenuTypes.h"
#include "placement/BaseObjectPlacementController.h"
#include "placement/RegisterPlacementTypes.h"
#include "screen/RegisterRegionTypes.h"
#include "screen/RegisterScreenTypes.h"

namespace showroom {

void RegisterSystemTypes() {
  auto& reg = TypeRegistry::Get();
  // AppController stands for the whole set: once it is registered, a later call returns here.
  // Registering it separately beforehand would therefore skip everything below.
  if (reg.Find<AppController>()) return;
  RegisterUiTypes();
  RegisterArTypes();

  RegisterConfigTypes();
  RegisterCameraTypes();
  RegisterTouchPickingTypes();
  RegisterCarAudioTypes();
  RegisterCarAnimationTypes();
  RegisterMovingPartTypes();

  // Application core.
  reg.Register<CategorySprites>("CategorySprites")
      .Field("groupId", &CategorySprites::groupId)
      .Field("categoryImage", &CategorySprites::categoryImage);
  // A registered name need not equal the member's: SetCurrentCar is bound to SetCurrentCarByName.
  // Optional applies to the field just before it, here carPrefab, so keep the two together when
  // adding fields. StartPreparations and LoadCar are entered as coroutines, apart from the plain
  // methods.
  reg.Register<AppController>("AppController")
      .Base<Component>()
      .Field("m_Session", &AppController::m_Session)
      .Field("forcedSimpleMode", &AppController::forcedSimpleMode)
      .Field("resolutionScaling", &AppController::resolutionScaling)
      .Field("environment", &AppController::environment)
      .Field("carPrefab", &AppController::carPrefab)
      .Optional()  // a broken car package must not keep the app from starting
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
  reg.Register<ShownWhileGroupActive>("ShownWhileGroupActive")
      .Base<Component>()
      .Field("groupId", &ShownWhileGroupActive::groupId)
      .Field("target", &ShownWhileGroupActive::target);
  // This type has no named fields or methods; the entry only makes the type and its base known.
  reg.Register<EventManager>("EventManager").Base<Component>();
  // The copies in pooledObjectsList are registered along with the settings. Of the methods only
  // CleanUnusedObjects has a name here; GetPooledObject is reached from C++ alone.
  reg.Register<ObjectPooler>("ObjectPooler")
      .Base<Component>()
      .Field("pooledObjects", &ObjectPooler::pooledObjects)
      .Field("pooledAmount", &ObjectPooler::pooledAmount)
      .Field("willGrow", &ObjectPooler::willGrow)
      .Field("pooledObjectsList", &ObjectPooler::pooledObjectsList)
      .Method("CleanUnusedObjects", &ObjectPooler::CleanUnusedObjects);
  // LoadScene is overloaded, so each cast picks the form whose address is taken; without it the
  // member pointer would be ambiguous. A listener passing the number 2 gets the int form, one
  // passing a text gets the string form.
  reg.Register<SceneLoader>("SceneLoader")
      .Base<Component>()
      .Field("loadIndex", &SceneLoader::loadIndex)
      .Field("onStart", &SceneLoader::onStart)
      // One name, both forms: a listener's argument kind chooses.
      .Method("LoadScene", static_cast<void (SceneLoader::*)(int)>(&SceneLoader::LoadScene))
      .Method("LoadScene", static_cast<void (SceneLoader::*)(const std::string&)>(&SceneLoader::LoadScene))
      // The string form's earlier name, so files written with it still load.
      .Method("LoadSceneByName", static_cast<void (SceneLoader::*)(const std::string&)>(&SceneLoader::LoadScene));
  reg.Register<FPSCounterQel>("FPSCounterQel")
      .Base<Component>()
      .Field("m_FPSLabelOffsetX", &FPSCounterQel::m_FPSLabelOffsetX)
      .Field("m_FPSLabelOffsetY", &FPSCounterQel::m_FPSLabelOffsetY)
      .Field("m_updateFrequency", &FPSCounterQel::m_updateFrequency)
      .Field("m_fpsText", &FPSCounterQel::m_fpsText)
      .Field("m_currentFPS", &FPSCounterQel::m_currentFPS)
      .Field("m_framesSinceUpdate", &FPSCounterQel::m_framesSinceUpdate)
      .Field("m_accumulation", &FPSCounterQel::m_accumulation)
      .Field("m_currentTime", &FPSCounterQel::m_currentTime);

  // Placement.
  reg.Register<BaseObjectPlacementController>("BaseObjectPlacementController")
      .Base<Component>()
      .Field("enviroment", &BaseObjectPlacementController::enviroment)
      .Field("placeParticle", &BaseObjectPlacementController::placeParticle)
      .Field("placementPanel", &BaseObjectPlacementController::placementPanel)
      .Field("postPlacementPanel", &BaseObjectPlacementController::postPlacementPanel)
      .Coroutine("PlaceObject", &BaseObjectPlacementController::PlaceObjectByName);
  // These calls sit behind the same early return as the rest, so a group added here is also
  // registered once. RegisterConfigurationCodeTypes has a check of its own as well, which lets it
  // be called separately.
  RegisterPlacementTypes();
  RegisterMenuTypes();
  RegisterScreenTypes();
  RegisterRegionTypes();
  RegisterConfigurationCodeTypes();
}

}  // namespace showroom
