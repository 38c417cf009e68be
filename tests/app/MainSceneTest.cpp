/*
 * Runs the shipped main scene headless and checks the app controller's state after loading: its
 * references, the product car with its paint, panel, wheels and door, the choice between the
 * simple and AR branches, and the reaction to car templates that cannot be loaded. The fixture
 * points the process-wide asset store at the shipped data and gives the controller a preference
 * file of its own. A test then loads the scene, which runs no frame, and steps the harness until
 * the state it wants is reached. Anything that must influence the start, such as the AR provider
 * or a damaged data folder, therefore has to be set up before those steps.
 */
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

// The shipped data: the main scene with the product car, as the executable runs it.
class MainSceneTest : public ::testing::Test {
 protected:
  // The process id in the file name keeps test processes running side by side apart, and deleting
  // the file first means that no preferences saved earlier can change the defaults the tests
  // expect.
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
  // The controller was given a raw pointer, so it is cleared while the store still exists. Members
  // are destroyed in reverse order, prefs before h, so without this the harness would go down with
  // the controller pointing at a freed store.
  void TearDown() override {
    AppController::SetPreferenceStore(nullptr);
    std::filesystem::remove(prefsFile);
    ARSession::Reset();
  }
  // A failed ASSERT returns from this helper only, and the calling test carries on with its next
  // line.
  void Load() {
    Scene::SetActive(&h.scene());
    std::string error;
    ASSERT_TRUE(SceneFile::Load(AssetStore::Get(), "scenes/main.scene.json", h.scene(), error)) << error;
  }
  // Which of the car's shipped materials whose file name begins with `kind` ("paint_", "panel_")
  // the renderer's first slot was copied from, told by its colour; the model's own material name
  // otherwise, and "(ambiguous)" when two of them share the colour.
  static std::string Slot0(SceneObject* car, const char* path, const std::string& kind) {
    // Problems come back as text in parentheses, so a failed comparison prints what was wrong
    // instead of crashing on a null pointer.
    Transform* t = car->transform()->Find(path);
    if (!t) return "(no " + std::string(path) + ")";
    auto* r = t->gameObject()->GetComponent<MeshRenderer>();
    if (!r || r->sharedMaterials().empty() || !r->sharedMaterials()[0]) return "(none)";
    Material* m = r->sharedMaterials()[0].Get();
    std::string found;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(SHOWROOM_DATA_DIR) / "materials/aurelia")) {
      const std::string file = e.path().filename().string();
      if (file.rfind(kind, 0) != 0) continue;
      std::string error;
      auto shipped = AssetStore::Get().Load<Material>("materials/aurelia/" + file, error);
      // The colours must be exactly equal, which holds for an unchanged copy. A material whose
      // colour is altered after copying would match no file and fall through to its own name.
      if (!shipped || shipped->GetColor("_Color") != m->GetColor("_Color")) continue;
      // Directory order is unspecified, so returning the first of two matches could give different
      // answers on different machines.
      if (!found.empty()) return "(ambiguous)";
      // Cuts the 11 characters of the suffix: "paint_abyss_blue.asset.json" gives
      // "paint_abyss_blue".
      found = file.substr(0, file.size() - std::string(".asset.json").size());
    }
    return found.empty() ? m->name : found;
  }
  // Until the car stands placed (the product car's model loads over a few frames).
  void StepUntilPlaced() {
    // The controller is looked up again on each check because neither it nor the car need exist in
    // the first frames. Reaching 300 without a placed car fails the assertion.
    ASSERT_TRUE(h.StepUntil([] {
      AppController* app = AppController::instance.Get();
      return app && app->currentCarGameobject && app->currentCarGameobject->activeSelf();
    }, 300));
  }
  TestHarness h;
  std::filesystem::path prefsFile;
  std::unique_ptr<PreferenceStore> prefs;
};

// The controller's references as the scene sets them, before anything runs.
TEST_F(MainSceneTest, ControllerIsWiredToBothBranchesAndTheScreenElements) {
  Load();
  // Searched for in the scene rather than taken from AppController::instance, since no frame has
  // been stepped yet.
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

TEST_F(MainSceneTest, DesktopStartShowsTheProductCarAtTheOriginInItsDefaults) {
  Load();
  StepUntilPlaced();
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

  EXPECT_EQ(car->name, "Aurelia");
  // Abyss blue, the fifth paint, with the contrast strip's fifth list on the dash.
  EXPECT_EQ(Slot0(car, "Body", "paint_"), "paint_abyss_blue");
  EXPECT_EQ(Slot0(car, "Door_FL", "paint_"), "paint_abyss_blue");
  EXPECT_EQ(Slot0(car, "Door_FR", "paint_"), "paint_abyss_blue");
  EXPECT_EQ(Slot0(car, "Dashboard", "panel_"), "panel_brushed_aluminium");
  EXPECT_TRUE(car->transform()->Find("Wheels_Sport")->gameObject()->activeSelf());
  EXPECT_FALSE(car->transform()->Find("Wheels_Aero")->gameObject()->activeSelf());
  EXPECT_FALSE(car->transform()->Find("Wheels_Classic")->gameObject()->activeSelf());
  ASSERT_NE(car->transform()->Find("Wheels_Sport/Wheel_Sport_FL"), nullptr) << "copied in from the model";
  // This renderer is kept for the check at the end of the test, but its material is fetched anew
  // each time, so a material swapped in by a new paint is the one examined.
  auto* door = car->transform()->Find("Door_FL")->gameObject()->GetComponent<MeshRenderer>();
  EXPECT_TRUE(door->sharedMaterials()[0]->GetTexture("_LMOpen"));
  // With the door shut the blend stands at 1; the end of the test expects 0 once the door has
  // opened.
  EXPECT_FLOAT_EQ(door->sharedMaterials()[0]->GetFloat("_LMLerp"), 1.f);

  // Regions cut the offer the menus show; the car lists everything.
  auto colours = app->GetCarPartsPreset(PresetGroups::CAR_EXTERIOR_COLOR);
  EXPECT_EQ(colours.size(), 8u);
  // Each region is missing one of the eight paints, so each count comes to 7.
  int inUS = 0, inEU = 0, inWorld = 0;
  for (auto* p : colours) {
    inUS += p->IsPartAvailableInRegion("US");
    inEU += p->IsPartAvailableInRegion("EU");
    inWorld += p->IsPartAvailableInRegion("World");
  }
  EXPECT_EQ(inUS, 7);     // all but racing green
  EXPECT_EQ(inEU, 7);     // all but dune
  EXPECT_EQ(inWorld, 7);  // all but racing green

  // A new colour and the panel re-applied, as the menus do; then open the door.
  app->ActivatePreset(colours[1]);
  // This must follow the paint, because the panel's material depends on the active colour: index 1
  // selects the strip's second list, where the fifth paint had selected the fifth.
  app->ActivatePreset(app->GetCurrentConfigurationItem(PresetGroups::PANEL_COLOR));
  EXPECT_EQ(Slot0(car, "Body", "paint_"), "paint_rosso_corsa");
  EXPECT_EQ(Slot0(car, "Dashboard", "panel_"), "panel_carbon");  // the strip's second list
  car->transform()->Find("Door_FL")->gameObject()->GetComponent<Door>()->DoorsEvent();
  // Gives the door time to finish its movement before the blend is read.
  h.Step(40);
  EXPECT_FLOAT_EQ(door->sharedMaterials()[0]->GetFloat("_LMLerp"), 0.f);
}

TEST_F(MainSceneTest, SimulatedARActivatesTheARBranch) {
  // Chosen before the scene is loaded and stepped, so the controller finds AR available when it
  // starts.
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
  StepUntilPlaced();
  AppController* app = AppController::instance.Get();
  ASSERT_NE(app, nullptr);
  app->DisablePlaceable();
  app->SetCurrentCar(std::string("cars/testcar/missing.template.json"));
  // The large number is only a ceiling, as the wait ends at the first error line. It relies on the
  // log holding no errors from the start of the scene.
  ASSERT_TRUE(h.StepUntil([&] { return !h.log().Lines(LogLevel::Error).empty(); }, 1000000));
  // One more frame lets the controller react to the failed load before its panel and label are
  // read.
  h.Step(1);
  EXPECT_FALSE(app->CarLoaded());
  EXPECT_TRUE(app->loadingPanel->activeSelf());
  EXPECT_EQ(app->loadingText->text, "CAR NOT AVAILABLE");
  app->SetCurrentCar(std::string("cars/aurelia/aurelia.template.json"));  // the scene's car, loaded already
  ASSERT_TRUE(h.StepUntil([&] { return app->CarLoaded(); }, 1000000));
  // Loaded and placed are separate states: the replacement car exists but stays inactive.
  EXPECT_FALSE(app->currentCarGameobject->activeSelf()) << "waits for the next placement";
}

// A car package that is missing or broken on disk: the main scene still starts, says so on the
// loading label and logs which file is wrong.
TEST_F(MainSceneTest, MissingOrBrokenCarTemplateStillStartsTheApp) {
  struct Case {
    const char* what;
    const char* content;  // null: the file is removed
  };
  // The broken text stops in the middle of an object, so it cannot be parsed as JSON, while the
  // missing case covers a file that cannot be opened.
  for (const Case& c : {Case{"missing", nullptr}, Case{"broken", "{ \"objects\": [ { \"id\": 1, "}}) {
    auto root = std::filesystem::temp_directory_path() / ("showroom-broken-car-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    // The damage is done to a full copy, leaving the shipped data intact for the other tests.
    std::filesystem::copy(SHOWROOM_DATA_DIR, root, std::filesystem::copy_options::recursive);
    auto tmpl = root / "cars/aurelia/aurelia.template.json";
    if (c.content) {
      // The temporary stream closes at the end of this statement, so the text is on disk before
      // the scene is loaded.
      std::ofstream(tmpl, std::ios::trunc) << c.content;
    } else {
      std::filesystem::remove(tmpl);
    }
    AssetStore::Get().SetRoot(root);
    {
      // Each case gets its own harness, so the errors found below cannot stem from the case
      // before. The enclosing block destroys it before the root is switched back and the copy
      // deleted.
      TestHarness run;
      Scene::SetActive(&run.scene());
      std::string error;
      // Loading the scene is expected to succeed even though the car it refers to is unusable; the
      // failure shows up in the log and on the label.
      ASSERT_TRUE(SceneFile::Load(AssetStore::Get(), "scenes/main.scene.json", run.scene(), error)) << c.what << ": " << error;
      run.Step(30);
      AppController* app = AppController::instance.Get();
      ASSERT_NE(app, nullptr) << c.what;
      EXPECT_FALSE(app->CarLoaded()) << c.what;
      EXPECT_TRUE(app->loadingPanel->activeSelf()) << c.what;
      EXPECT_EQ(app->loadingText->text, "CAR NOT AVAILABLE") << c.what;
      EXPECT_TRUE(run.log().Contains(LogLevel::Error, "aurelia.template.json")) << c.what;
      EXPECT_TRUE(run.log().Contains(LogLevel::Error, "/carPrefab")) << c.what << ": the place in the scene file";
    }
    // The asset store is shared by the whole process, so it must stop pointing at the copy before
    // that folder is removed.
    AssetStore::Get().SetRoot(SHOWROOM_DATA_DIR);
    std::filesystem::remove_all(root);
  }
}

}  // namespace
}  // namespace showroom
