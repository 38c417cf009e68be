/*
 * Builds a small in-memory showroom scene that app tests run the controller in. The constructor
 * resets the AR session, points the app at a fresh preference file, makes the car template and
 * then the scene objects, and leaves the controller's object inactive. A test may then change
 * settings or fields before StartApp activates that object and steps frames. The raw pointers
 * handed to the scene and the template refer to objects that the fixture's own smart pointers or
 * the harness keep alive.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/AppController.h"
#include "app/RegisterSystemTypes.h"
#include "config/OuterCarPartsPreset.h"
#include "config/PresetGroups.h"
#include "engine/ar/ARSession.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/Template.h"
#include "engine/platform/TestHarness.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "placement/BaseObjectPlacementController.h"

namespace showroom::test {

// The main scene's shape in memory: controller, session, both mode branches, the loading and
// placement elements, and a small car template with two exterior colours.
class AppFixture {
 public:
  // The order matters: the session is reset before the provider is chosen, and the harness scene
  // is made active before anything is built in it. BuildCarTemplate comes before BuildScene, which
  // hands the finished template to the controller as a raw pointer.
  explicit AppFixture(const char* arProvider = "unsupported") {
    RegisterSystemTypes();
    ARSession::Reset();
    SetArProvider(arProvider);
    Scene::SetActive(&h.scene());
    // Process id and counter make the path unique, so test processes running side by side and
    // several fixtures in one process don't share settings. In process 4711 the first fixture uses
    // showroom-app-test-4711-0.json and the second ends in -1.json.
    prefsFile = std::filesystem::temp_directory_path() /
                ("showroom-app-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".json");
    // A leftover file from an earlier process with the same id would otherwise supply old
    // settings.
    std::filesystem::remove(prefsFile);
    prefs = std::make_unique<PreferenceStore>(prefsFile);
    AppController::SetPreferenceStore(prefs.get());
    BuildCarTemplate();
    BuildScene();
  }
  ~AppFixture() {
    // Members are destroyed only after this body ends, so the controller drops its pointer while
    // the store still exists.
    AppController::SetPreferenceStore(nullptr);
    std::filesystem::remove(prefsFile);
    ARSession::Reset();
  }

  void BuildCarTemplate() {
    auto root = std::make_unique<SceneObject>("TestCar");
    auto body = std::make_unique<SceneObject>("Body");
    auto* renderer = body->AddComponent<MeshRenderer>();
    paint = std::make_shared<Material>(Shader::Find("Showroom/BakedLit"), "paint");
    renderer->SetSharedMaterials({paint.get()});
    red = NewColour("red");
    blue = NewColour("blue");
    auto* car = root->AddComponent<CarObject>();
    ConfigurationCategory exterior;
    exterior.groupId = PresetGroups::CAR_EXTERIOR_COLOR;
    // The one material group holds just the body's renderer, so an exterior colour has a single
    // surface to paint. Moving the body below transfers ownership without moving the object, so
    // this pointer stays valid.
    exterior.materialGroupParts = {PartsList{{renderer}}};
    car->configurationGroups = {exterior};
    car->configurationPresets = {red.get(), blue.get()};
    // Red is the default and blue the only alternative, which gives a test one change to make.
    car->defaultConfigurationPresets = {red.get()};
    Scene::AppendDetachedChild(*root, std::move(body));
    carTemplate = std::make_shared<Template>(std::move(root));
    carTemplate->name = "testcar";
  }
  std::shared_ptr<OuterCarPartsPreset> NewColour(const std::string& name) {
    auto p = std::make_shared<OuterCarPartsPreset>();
    p->name = name;
    p->partId = name;
    p->groupId = PresetGroups::CAR_EXTERIOR_COLOR;
    // The materials list keeps ownership because the preset receives only a raw pointer.
    // NewColour("red") yields part id "red" and a material named "paint_red".
    materials.push_back(std::make_shared<Material>(Shader::Find("Showroom/BakedLit"), "paint_" + name));
    p->partsMaterials = {materials.back().get()};
    return p;
  }

  void BuildScene() {
    Scene& s = h.scene();
    session = s.CreateObject("AR Session")->AddComponent<ARSession>();
    environment = s.CreateObject("Environment");
    simpleStuff = s.CreateObject("SimpleCameraStuff");
    auto* camObj = s.CreateObject("Main Camera", simpleStuff->transform());
    camObj->tag = "MainCamera";
    camObj->AddComponent<Camera>();
    arStuff = s.CreateObject("ARStuff");
    loadingPanel = s.CreateObject("LoadingPanel");
    loadingPanel->SetActive(false);
    loadingText = s.CreateObject("Label", loadingPanel->transform())->AddComponent<Text>();
    notification = s.CreateObject("PlacementNotification");
    notification->SetActive(false);
    uiItem = s.CreateObject("ModeButtons");
    uiItem->SetActive(false);
    postPanel = s.CreateObject("PostPlacement");
    postPanel->SetActive(false);
    placer = s.CreateObject("Placement", simpleStuff->transform())->AddComponent<BaseObjectPlacementController>();
    placer->placementPanel = notification;
    placer->postPlacementPanel = postPanel;

    auto* appObj = s.CreateObject("AppController");
    // Deactivated before the component is added, so the controller doesn't start with its
    // references still unset.
    appObj->SetActive(false);
    app = appObj->AddComponent<AppController>();
    app->m_Session = session;
    app->environment = environment;
    app->carPrefab = carTemplate.get();
    app->loadingText = loadingText;
    app->loadingPanel = loadingPanel;
    app->placementNotification = notification;
    app->uiItemsARNotAR = {uiItem};
    app->simpleCameraStuff = simpleStuff;
    app->arStuff = arStuff;
  }
  // Creation happens here, so a test can change settings first.
  void StartApp(int frames = 10) {
    app->gameObject()->SetActive(true);
    h.Step(frames);
  }

  static inline int counter = 0;
  TestHarness h;
  std::filesystem::path prefsFile;
  std::unique_ptr<PreferenceStore> prefs;
  std::shared_ptr<Template> carTemplate;
  std::shared_ptr<Material> paint;
  std::vector<std::shared_ptr<Material>> materials;
  std::shared_ptr<OuterCarPartsPreset> red, blue;
  ARSession* session = nullptr;
  SceneObject *environment = nullptr, *simpleStuff = nullptr, *arStuff = nullptr, *loadingPanel = nullptr,
              *notification = nullptr, *uiItem = nullptr, *postPanel = nullptr;
  Text* loadingText = nullptr;
  BaseObjectPlacementController* placer = nullptr;
  AppController* app = nullptr;
};

}  // namespace showroom::test
