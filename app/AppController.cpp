/*
 * Decides between AR and simple mode, puts a car into the scene and answers configuration
 * questions from it. Awake claims the shared instance, Start runs a routine that settles whether
 * AR can run, and PrepareForMobile then switches the scene branches and picks the placement
 * controller before FinishPreparingForPlatform instantiates carPrefab. A car can also be loaded by
 * name through LoadCar, which waits frame by frame. Both routes end with the car inactive, the
 * loading panel down and carLoaded_ set, while a failure leaves the panel alone and logs the
 * reason.
 */
#include "AppController.h"

#include "engine/core/Application.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/AppServices.h"
#include "engine/io/AssetStore.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/Template.h"
#include "engine/render/Camera.h"
#include "placement/BaseObjectPlacementController.h"

namespace showroom {

namespace {
// Borrowed, not deleted here: a store that is set must stay alive as long as Preferences() can
// hand it out.
PreferenceStore* g_preferences = nullptr;

// First component of the registered class `typeName` (or a subclass), inactive objects
// included. Null while that class does not exist in this build.
Component* FindByTypeName(Scene* scene, const std::string& typeName) {
  const TypeDesc* wanted = TypeRegistry::Get().Find(typeName);
  if (!scene || !wanted) return nullptr;
  for (auto* c : scene->FindObjectsOfType<Component>(true)) {
    const TypeDesc* t = TypeRegistry::Get().TypeOf(*c);
    if (t && t->IsA(wanted)) return c;
  }
  return nullptr;
}
}  // namespace

// Copies the scene settings only. The current car, the placement controller and the progress flags
// start at their defaults, so a copy does not share a car with its source. A new setting has to be
// added to this list or copies lose it.
AppController::AppController(const AppController& o)
    : Component(o),
      m_Session(o.m_Session),
      forcedSimpleMode(o.forcedSimpleMode),
      resolutionScaling(o.resolutionScaling),
      environment(o.environment),
      carPrefab(o.carPrefab),
      loadingText(o.loadingText),
      loadingPanel(o.loadingPanel),
      placementNotification(o.placementNotification),
      uiItemsARNotAR(o.uiItemsARNotAR),
      simpleCameraStuff(o.simpleCameraStuff),
      arStuff(o.arStuff),
      categoriesButtons(o.categoriesButtons) {}

void AppController::SetPreferenceStore(PreferenceStore* store) { g_preferences = store; }

PreferenceStore& AppController::Preferences() {
  if (g_preferences) return *g_preferences;
  static PreferenceStore userStore;
  // The static initialiser runs the lambda once, on the first call made without a set store. The
  // reporter goes in before Load so that a problem met while loading reaches the log.
  static bool loaded = [] {
    userStore.SetReporter([](const std::string& m) { Log::Warning(m); });
    userStore.Load();
    return true;
  }();
  (void)loaded;
  return userStore;
}

void AppController::Awake() {
  if (instance && instance.Get() != this) {
    // A later controller gives way to the stored one by removing its whole scene object, not just
    // this component.
    if (Scene* s = scene()) s->Destroy(gameObject());
    return;
  }
  instance = this;
}

void AppController::Start() {
  if (instance.Get() != this) return;
  StartCoroutine(StartPreparations());
}

// Suspends only while the session has no verdict yet. This is the one place that sets
// arAvailable_; later mode switches reuse the answer without checking again.
Routine AppController::StartPreparations() {
  ARSessionState s = ARSession::state();
  if (s == ARSessionState::None || s == ARSessionState::CheckingAvailability)
    co_await WaitAsync(ARSession::CheckAvailability());
  // A check abandoned on the way (state None) or any state short of a runnable session is no AR.
  arAvailable_ = ARSessionCanRun(ARSession::state());
  Log::Info(Fmt("AR avaolable: {0}", arAvailable_));
  BeginPreparingForPlatform();
}

void AppController::BeginPreparingForPlatform() {
  if (loadingPanel) loadingPanel->SetActive(true);
  PrepareForMobile(arAvailable_);
}

// AR needs both b and no forced simple mode: b = true with forcedSimpleMode set still takes the
// simple branch. Each branch sets arObjectPlace before the last call, because SetCameraTarget
// reads it while the car is being made.
void AppController::PrepareForMobile(bool b) {
  Log::Info(Fmt("PrepareForMobile called with parameter: {0}", b));
  if (!b || forcedSimpleMode) {
    if (m_Session) m_Session->SetEnabled(false);
    if (environment) environment->SetActive(true);
    simpleMode_ = true;
    if (simpleCameraStuff) simpleCameraStuff->SetActive(true);
    if (arStuff) arStuff->SetActive(false);
    Scene* s = scene();
    arObjectPlace = s ? s->FindObjectOfType<BaseObjectPlacementController>(true) : nullptr;
  } else {
    if (environment) environment->SetActive(false);
    if (m_Session) m_Session->SetEnabled(true);
    simpleMode_ = false;
    if (simpleCameraStuff) simpleCameraStuff->SetActive(false);
    if (arStuff) arStuff->SetActive(true);
    // The AR controller class comes with the AR placement; until then nothing is found.
    arObjectPlace = dynamic_cast<BaseObjectPlacementController*>(FindByTypeName(scene(), "ARCoreObjectPlacementController"));
  }
  FinishPreparingForPlatform();
}

// Unlike PrepareForMobile this leaves the session, the environment and the loading panel as they
// are, and searches without asking for inactive objects.
void AppController::PrepareForEditor() {
  simpleMode_ = true;
  if (simpleCameraStuff) simpleCameraStuff->SetActive(true);
  if (arStuff) arStuff->SetActive(false);
  Scene* s = scene();
  arObjectPlace = s ? s->FindObjectOfType<BaseObjectPlacementController>() : nullptr;
  FinishPreparingForPlatform();
}

void AppController::FinishPreparingForPlatform() {
  carLoaded_ = false;
  Application::targetFrameRate = 30;
  Application::backgroundLoadingPriority = ThreadPriority::High;
  SetCurrentCar(carPrefab.Get());
}

void AppController::SetCurrentCar(Template* newCar) {
  if (!newCar) return SetCurrentCar(static_cast<SceneObject*>(nullptr), "");
  SetCurrentCar(newCar->Root(), newCar->ToString());
}

void AppController::ShowLoadError(const std::string& message) {
  Log::Error(message);
  // The user sees why nothing appears; the loading panel stays up.
  if (loadingText) loadingText->text = "CAR NOT AVAILABLE";
}

void AppController::SetCurrentCar(SceneObject* newCar, const std::string& label) {
  // A new load starts from the loading text, whatever an earlier one ended in.
  if (loadingText) loadingText->text = LoadingLabel(0.f);
  // The old car goes before the new one is examined, so a failed change leaves no car. Both
  // references are cleared at once so that nothing reaches the outgoing object through them.
  if (currentCarGameobject) Destroy(currentCarGameobject.Get());
  currentCarGameobject = nullptr;
  currentCar = nullptr;
  if (IsAbsent(newCar)) {
    // A missing or broken car template: no car, the app keeps running.
    lastSelectedCar_.clear();
    ShowLoadError("The car template is missing; no car to show");
    return;
  }
  lastSelectedCar_ = label;
  Scene* s = scene();
  SceneObject* car = s ? s->Instantiate(*newCar) : nullptr;
  if (!car) {
    ShowLoadError("The car template " + newCar->name + " could not be instantiated");
    return;
  }
  currentCarGameobject = car;
  // Null when the car's root has no CarObject; the preset methods then answer as if there were no
  // car.
  currentCar = car->GetComponent<CarObject>();
  SetCameraTarget();
  if (loadingPanel) loadingPanel->SetActive(false);
  if (placementNotification) placementNotification->SetActive(true);
  car->SetActive(false);
  carLoaded_ = true;
  for (auto& item : uiItemsARNotAR)
    if (item) item->SetActive(true);
}

// Simple mode only: the orbit camera on the main camera looks at the car's first child. The
// orbit camera is found by its registered name and its "target" field, so this stays inert
// until that class exists. Only a transform reference takes the transform.
void AppController::SetCameraTarget() {
  // An exact type match, not a cast: a controller of a derived class leaves the camera alone.
  if (!arObjectPlace || typeid(*arObjectPlace.Get()) != typeid(BaseObjectPlacementController)) return;
  Camera* cam = Camera::main();
  if (!cam || !currentCarGameobject || currentCarGameobject->transform()->childCount() == 0) return;
  const TypeDesc* ctrlType = TypeRegistry::Get().Find(orbitCameraType);
  if (!ctrlType) return;
  for (auto& c : cam->gameObject()->components()) {
    const TypeDesc* t = TypeRegistry::Get().TypeOf(*c);
    if (!t || !t->IsA(ctrlType)) continue;
    const FieldDesc* f = t->FindField("target");
    // The kind alone is not enough, since a component reference may be to another class. The raw
    // write below relies on this test, and cppType is checked for null before it is read.
    bool transformRef = f && f->type.kind == FieldKind::ComponentRef && f->type.cppType && *f->type.cppType == typeid(Transform);
    if (!transformRef) {
      std::string got = !f ? std::string("no such field")
                           : std::string(FieldKindName(f->type.kind)) +
                                 (f->type.cppType ? " of " + f->type.TargetName() : std::string());
      Log::Error(t->name + ".target: expected a transform reference, got " + got + "; the camera is not aimed at the car");
      return;
    }
    Transform* child = currentCarGameobject->transform()->GetChild(0);
    static_cast<RefBase*>(f->access(static_cast<Object*>(c.get())))->Reset(child);
    return;
  }
}

// The name is recorded before loading starts and stays recorded if the load fails.
void AppController::SetCurrentCar(const std::string& newCar) {
  lastSelectedCar_ = newCar;
  StartCoroutine(LoadCar(newCar));
}

std::string AppController::LoadingLabel(float progress) {
  // Halves go to the even neighbour: 0.125 gives 12.5 and shows 12%, 0.375 gives 37.5 and shows
  // 38%.
  long pct = long(math::RoundHalfEven(double(progress) * 100.0));
  return "LOADING... " + std::to_string(pct) + "%";
}

// The name is taken by value because the routine outlives the call that started it; a reference
// could dangle after the first wait.
Routine AppController::LoadCar(std::string carName) {
  auto op = AssetStore::Get().LoadAsync(carName);
  if (loadingText) loadingText->text = LoadingLabel(op ? op->Progress() : 0.f);
  for (;;) {
    // A null operation leaves the loop as a finished one does and ends in the error branch below;
    // a finished one costs no extra frame.
    if (!op || op->IsDone()) break;
    if (loadingText) loadingText->text = LoadingLabel(op->Progress());
    co_await WaitFrame();
  }
  std::shared_ptr<Asset> asset = op ? op->Result() : nullptr;
  // One test covers a failed load and an asset of another kind, as the cast gives null for both.
  // The shared pointer keeps the template alive while it is being instantiated.
  auto* tmpl = dynamic_cast<Template*>(asset.get());
  if (!tmpl || !tmpl->Root()) {
    std::string why = op ? op->Error() : std::string();
    ShowLoadError("Car " + carName + " could not be loaded" + (why.empty() ? std::string(" (not a car template)") : ": " + why));
    co_return;
  }
  SceneObject* car = scene()->Instantiate(*tmpl->Root());
  if (!car) {
    ShowLoadError("Car " + carName + " could not be instantiated");
    co_return;
  }
  currentCarGameobject = car;
  car->SetActive(false);
  currentCar = car->GetComponent<CarObject>();
  if (loadingPanel) loadingPanel->SetActive(false);
  if (placementNotification) placementNotification->SetActive(true);
  carLoaded_ = true;
}

// Undoes the end of a load: the panels swap back and the car is destroyed, with carLoaded_ cleared
// first.
void AppController::DisablePlaceable() {
  carLoaded_ = false;
  if (loadingPanel) loadingPanel->SetActive(true);
  if (placementNotification) placementNotification->SetActive(false);
  if (currentCarGameobject) Destroy(currentCarGameobject.Get());
  currentCarGameobject = nullptr;
  currentCar = nullptr;
}

// Only lifts the forced simple mode; with arAvailable_ false the result is still simple mode.
// Either switch repeats the whole preparation, so the current car is replaced by a fresh instance
// of carPrefab, even if it had been loaded by name.
void AppController::SwitchToARMode() {
  forcedSimpleMode = false;
  BeginPreparingForPlatform();
}

void AppController::SwitchToSimpleMode() {
  forcedSimpleMode = true;
  BeginPreparingForPlatform();
}

void AppController::SetRegion(const std::string& region) { Preferences().SetString(REGION_KEY, region); }

std::string AppController::GetRegion() const { return Preferences().GetString(REGION_KEY); }

void AppController::MemoryCollect() { AppServices::ReleaseUnusedAssetsAndCollect(); }

void AppController::QuitApplication() { Application::Quit(); }

bool AppController::IsPresetActive(const BasicCarPreset* preset) const {
  return currentCar && currentCar->IsPresetActive(preset);
}
std::vector<BasicCarPreset*> AppController::GetCarPartsPreset(const std::string& groupId) const {
  return currentCar ? currentCar->GetCarPartsPreset(groupId) : std::vector<BasicCarPreset*>{};
}
void AppController::ActivatePreset(BasicCarPreset* preset) {
  if (currentCar) currentCar->ActivatePreset(preset);
}
BasicCarPreset* AppController::GetCurrentConfigurationItem(const std::string& groupId) const {
  return currentCar ? currentCar->GetCurrentConfigurationItem(groupId) : nullptr;
}

}  // namespace showroom
