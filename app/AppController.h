#pragma once
#include <string>
#include <vector>

#include "app/CategorySprites.h"
#include "config/CarObject.h"
#include "config/ICarInfoProvider.h"
#include "engine/ar/ARSession.h"
#include "engine/core/Component.h"
#include "engine/io/Template.h"
#include "engine/ui/Text.h"

namespace showroom {

class BaseObjectPlacementController;
class PreferenceStore;

// The one application controller: chooses AR or simple mode at start-up, switches the scene
// branches, instantiates or loads the car, keeps the region in the preference store, and is the
// rest of the system's way to the current car's configuration.
class AppController : public Component, public ICarInfoProvider {
 public:
  static constexpr const char* REGION_KEY = "REGION";
  // Registered name of the orbit camera component whose "target" the car's first child
  // becomes in simple mode; nothing happens while no such class is registered.
  static inline std::string orbitCameraType = "CameraCtrl";
  static inline Ref<AppController> instance;

  Ref<ARSession> m_Session;
  bool forcedSimpleMode = false;
  bool resolutionScaling = true;
  Ref<SceneObject> environment;
  Ref<Template> carPrefab;
  Ref<Text> loadingText;
  Ref<SceneObject> loadingPanel;
  Ref<SceneObject> placementNotification;
  std::vector<Ref<SceneObject>> uiItemsARNotAR;
  Ref<SceneObject> simpleCameraStuff;
  Ref<SceneObject> arStuff;
  std::vector<CategorySprites> categoriesButtons;

  Ref<SceneObject> currentCarGameobject;
  Ref<CarObject> currentCar;
  Ref<BaseObjectPlacementController> arObjectPlace;
  bool permissionsRequested = false;

  AppController() = default;
  AppController(const AppController& o);

  // Where the region is kept. Null (the default) uses the user's store at its default path.
  static void SetPreferenceStore(PreferenceStore* store);
  static PreferenceStore& Preferences();

  bool ObjectPressed() const { return objectPressed_; }
  void SetObjectPressed(bool pressed) { objectPressed_ = pressed; }
  bool CarLoaded() const { return carLoaded_; }
  const std::string& LastSelectedCar() const { return lastSelectedCar_; }
  bool SimpleMode() const { return simpleMode_; }
  bool ARAvailable() const { return arAvailable_; }
  ICarConfigurator* CurrentCar() const { return currentCar.Get(); }

  void Awake() override;
  void Start() override;

  Routine StartPreparations();
  void BeginPreparingForPlatform();
  void PrepareForMobile(bool b);
  void PrepareForEditor();
  void FinishPreparingForPlatform();

  void SetCurrentCar(const std::string& newCar);
  void SetCurrentCar(Template* newCar);
  // A template hierarchy given directly (made in code); `label` is its string form.
  void SetCurrentCar(SceneObject* newCar, const std::string& label);
  Routine LoadCar(std::string carName);
  void DisablePlaceable();
  void SwitchToARMode();
  void SwitchToSimpleMode();
  void SetRegion(const std::string& region);
  std::string GetRegion() const override;
  void MemoryCollect();
  void QuitApplication();
  void SetConfigurationSprite(BasicCarPreset*) {}

  // Forwarded to the current car; without one nothing is active and nothing changes.
  bool IsPresetActive(const BasicCarPreset* preset) const override;
  std::vector<BasicCarPreset*> GetCarPartsPreset(const std::string& groupId) const override;
  void ActivatePreset(BasicCarPreset* preset) override;
  BasicCarPreset* GetCurrentConfigurationItem(const std::string& groupId) const override;

  // "LOADING... N%" with N = progress x 100 rounded half to even.
  static std::string LoadingLabel(float progress);

  // Registered forms taking a name (scene data wires these).
  void SetCurrentCarByName(std::string newCar) { SetCurrentCar(newCar); }

 private:
  void SetCameraTarget();
  void ShowLoadError(const std::string& message);
  bool objectPressed_ = false;
  bool carLoaded_ = false;
  std::string lastSelectedCar_;
  bool simpleMode_ = false;
  bool arAvailable_ = false;
};

}  // namespace showroom
