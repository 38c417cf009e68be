#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "app/AppController.h"
#include "app/EventManager.h"
#include "app/ObjectPooler.h"
#include "app/RegisterSystemTypes.h"
#include "car/Door.h"
#include "config/PresetGroups.h"
#include "engine/ar/ARSession.h"
#include "engine/io/AssetStore.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/SceneFile.h"
#include "engine/platform/TestHarness.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderLoaders.h"
#include "placement/BaseObjectPlacementController.h"

namespace showroom {
namespace {

// The shipped data: the main scene with the test car, as the executable runs it.
class MainSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterSystemTypes();
    ARSession::Reset();
    AssetStore::Get().SetRoot(SHOWROOM_DATA_DIR);
    RegisterRenderLoaders(AssetStore::Get());
    prefsFile = std::filesystem::temp_directory_path() / ("showroom-main-scene-" + std::to_string(::getpid()) + ".json");
    std::filesystem::remove(prefsFile);
    prefs = std::make_unique<PreferenceStore>(prefsFile);
    AppController::SetPreferenceStore(prefs.get());
  }
  void TearDown() override {
    AppController::SetPreferenceStore(nullptr);
    std::filesystem::remove(prefsFile);
    ARSession::Reset();
  }
  void Load() {
    Scene::SetActive(&h.scene());
    std::string error;
    ASSERT_TRUE(SceneFile::Load(AssetStore::Get(), "scenes/main.scene.json", h.scene(), error)) << error;
  }
  // Which shipped material (by file name) the renderer's first slot was copied from, told by
  // its colour; the model's own material name otherwise.
  static std::string Slot0(SceneObject* car, const char* path) {
    Transform* t = car->transform()->Find(path);
    if (!t) return "(no " + std::string(path) + ")";
    auto* r = t->gameObject()->GetComponent<MeshRenderer>();
    if (!r || r->sharedMaterials().empty() || !r->sharedMaterials()[0]) return "(none)";
    Material* m = r->sharedMaterials()[0].Get();
    for (const char* kind : {"paint_", "panel_"})
      for (const char* colour : {"red", "blue", "green", "yellow"}) {
        std::string name = std::string(kind) + colour, error;
        auto shipped = AssetStore::Get().Load<Material>("materials/testcar/" + name + ".asset.json", error);
        if (shipped && shipped->GetColor("_Color") == m->GetColor("_Color")) return name;
      }
    return m->name;
  }
  TestHarness h;
  std::filesystem::path prefsFile;
  std::unique_ptr<PreferenceStore> prefs;
};

// The controller's references as the scene sets them, before anything runs.
TEST_F(MainSceneTest, ControllerIsWiredToBothBranchesAndTheScreenElements) {
  Load();
  auto* app = h.scene().FindObjectOfType<AppController>(true);
  ASSERT_NE(app, nullptr);
  auto name = [](SceneObject* o) { return o ? o->name : std::string("(none)"); };
  ASSERT_TRUE(app->environment && app->simpleCameraStuff && app->arStuff);
  EXPECT_EQ(name(app->environment.Get()), "Environment");
  EXPECT_EQ(name(app->simpleCameraStuff.Get()), "SimpleCameraStuff");
  EXPECT_EQ(name(app->arStuff.Get()), "ARStuff");
  ASSERT_TRUE(app->m_Session);
  EXPECT_EQ(app->m_Session->transform()->parent(), app->arStuff->transform()) << "the session is part of the AR branch";
  ASSERT_TRUE(app->carPrefab);
  EXPECT_TRUE(app->carPrefab->Root());
  ASSERT_TRUE(app->loadingPanel && app->loadingText && app->placementNotification);
  EXPECT_TRUE(app->loadingText->transform()->IsChildOf(app->loadingPanel->transform())) << "the label shows with its panel";
  EXPECT_EQ(name(app->placementNotification.Get()), "PlacementNotification");
  ASSERT_FALSE(app->uiItemsARNotAR.empty());
  for (auto& item : app->uiItemsARNotAR) EXPECT_TRUE(item);
  // The simple-mode placement controller lives in the simple branch and shows the same notification.
  auto* placer = h.scene().FindObjectOfType<BaseObjectPlacementController>(true);
  ASSERT_NE(placer, nullptr);
  EXPECT_TRUE(placer->transform()->IsChildOf(app->simpleCameraStuff->transform()));
  EXPECT_EQ(placer->placementPanel.Get(), app->placementNotification.Get());
  EXPECT_NE(h.scene().FindObjectOfType<EventManager>(true), nullptr);
  EXPECT_NE(h.scene().FindObjectOfType<ObjectPooler>(true), nullptr);
}

TEST_F(MainSceneTest, DesktopStartShowsTheTestCarAtTheOriginInItsDefaults) {
  Load();
  h.Step(10);
  EXPECT_TRUE(h.log().Contains(LogLevel::Info, "AR avaolable: False"));
  EXPECT_TRUE(h.log().Contains(LogLevel::Info, "PrepareForMobile called with parameter: False"));
  AppController* app = AppController::instance.Get();
  ASSERT_NE(app, nullptr);
  ASSERT_TRUE(app->CarLoaded());
  SceneObject* car = app->currentCarGameobject.Get();
  ASSERT_NE(car, nullptr);
  EXPECT_TRUE(car->activeInHierarchy());
  EXPECT_NEAR(glm::length(car->transform()->position()), 0.f, 1e-5f);
  EXPECT_NEAR(car->transform()->eulerAngles().y, 270.f, 1e-3f);

  EXPECT_EQ(Slot0(car, "Body"), "paint_red");
  EXPECT_EQ(Slot0(car, "Door_FL"), "paint_red");
  EXPECT_EQ(Slot0(car, "Dashboard"), "panel_red");
  EXPECT_TRUE(car->transform()->Find("Wheels_Sport")->gameObject()->activeSelf());
  EXPECT_FALSE(car->transform()->Find("Wheels_Classic")->gameObject()->activeSelf());
  ASSERT_NE(car->transform()->Find("Wheels_Sport/Wheel_Sport_FL"), nullptr) << "copied in from the model";
  auto* door = car->transform()->Find("Door_FL")->gameObject()->GetComponent<MeshRenderer>();
  EXPECT_TRUE(door->sharedMaterials()[0]->GetTexture("_LMOpen"));
  EXPECT_FLOAT_EQ(door->sharedMaterials()[0]->GetFloat("_LMLerp"), 1.f);

  // Regions cut the offer the menus show; the car lists everything.
  auto colours = app->GetCarPartsPreset(PresetGroups::CAR_EXTERIOR_COLOR);
  EXPECT_EQ(colours.size(), 4u);
  int inUS = 0, inEU = 0;
  for (auto* p : colours) {
    inUS += p->IsPartAvailableInRegion("US");
    inEU += p->IsPartAvailableInRegion("EU");
  }
  EXPECT_EQ(inUS, 3);
  EXPECT_EQ(inEU, 3);

  // A new colour and the panel re-applied, as the menus do; then open the door.
  app->ActivatePreset(colours[1]);
  app->ActivatePreset(app->GetCurrentConfigurationItem(PresetGroups::PANEL_COLOR));
  EXPECT_EQ(Slot0(car, "Body"), "paint_blue");
  EXPECT_EQ(Slot0(car, "Dashboard"), "panel_blue");
  car->transform()->Find("Door_FL")->gameObject()->GetComponent<Door>()->DoorsEvent();
  h.Step(40);
  EXPECT_FLOAT_EQ(door->sharedMaterials()[0]->GetFloat("_LMLerp"), 0.f);
}

TEST_F(MainSceneTest, SimulatedARActivatesTheARBranch) {
  SetArProvider("simulated");
  Load();
  h.Step(10);
  EXPECT_TRUE(h.log().Contains(LogLevel::Info, "AR avaolable: True"));
  EXPECT_TRUE(h.log().Contains(LogLevel::Info, "PrepareForMobile called with parameter: True"));
  AppController* app = AppController::instance.Get();
  ASSERT_NE(app, nullptr);
  EXPECT_FALSE(app->SimpleMode());
  EXPECT_TRUE(app->arStuff->activeSelf());
  EXPECT_FALSE(app->simpleCameraStuff->activeSelf());
  EXPECT_FALSE(app->environment->activeSelf());
  EXPECT_TRUE(app->CarLoaded());
}

TEST_F(MainSceneTest, BrokenCarNameGivesAUserFacingErrorAndTheAppRuns) {
  Load();
  h.Step(10);
  AppController* app = AppController::instance.Get();
  ASSERT_NE(app, nullptr);
  app->DisablePlaceable();
  app->SetCurrentCar(std::string("cars/testcar/missing.template.json"));
  ASSERT_TRUE(h.StepUntil([&] { return !h.log().Lines(LogLevel::Error).empty(); }, 1000000));
  h.Step(1);
  EXPECT_FALSE(app->CarLoaded());
  EXPECT_TRUE(app->loadingPanel->activeSelf());
  EXPECT_EQ(app->loadingText->text, "CAR NOT AVAILABLE");
  app->SetCurrentCar(std::string("cars/testcar/testcar.template.json"));
  ASSERT_TRUE(h.StepUntil([&] { return app->CarLoaded(); }, 1000000));
  EXPECT_FALSE(app->currentCarGameobject->activeSelf()) << "waits for the next placement";
}

// A car package that is missing or broken on disk: the main scene still starts, says so on the
// loading label and logs which file is wrong.
TEST_F(MainSceneTest, MissingOrBrokenCarTemplateStillStartsTheApp) {
  struct Case {
    const char* what;
    const char* content;  // null: the file is removed
  };
  for (const Case& c : {Case{"missing", nullptr}, Case{"broken", "{ \"objects\": [ { \"id\": 1, "}}) {
    auto root = std::filesystem::temp_directory_path() / ("showroom-broken-car-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::copy(SHOWROOM_DATA_DIR, root, std::filesystem::copy_options::recursive);
    auto tmpl = root / "cars/testcar/testcar.template.json";
    if (c.content) {
      std::ofstream(tmpl, std::ios::trunc) << c.content;
    } else {
      std::filesystem::remove(tmpl);
    }
    AssetStore::Get().SetRoot(root);
    {
      TestHarness run;
      Scene::SetActive(&run.scene());
      std::string error;
      ASSERT_TRUE(SceneFile::Load(AssetStore::Get(), "scenes/main.scene.json", run.scene(), error)) << c.what << ": " << error;
      run.Step(30);
      AppController* app = AppController::instance.Get();
      ASSERT_NE(app, nullptr) << c.what;
      EXPECT_FALSE(app->CarLoaded()) << c.what;
      EXPECT_TRUE(app->loadingPanel->activeSelf()) << c.what;
      EXPECT_EQ(app->loadingText->text, "CAR NOT AVAILABLE") << c.what;
      EXPECT_TRUE(run.log().Contains(LogLevel::Error, "testcar.template.json")) << c.what;
      EXPECT_TRUE(run.log().Contains(LogLevel::Error, "/carPrefab")) << c.what << ": the place in the scene file";
    }
    AssetStore::Get().SetRoot(SHOWROOM_DATA_DIR);
    std::filesystem::remove_all(root);
  }
}

}  // namespace
}  // namespace showroom
