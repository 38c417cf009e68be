/*
 * Checks the application controller from start-up to car loading, mode switches, preset
 * forwarding, region storage and camera aiming. Most tests build a fixture, start the app, act on
 * the controller and step frames by hand, then judge by scene objects, label text and log lines.
 * Refs double as probes here: one that turns false shows that its object was destroyed. The asset
 * store, the type registry and the orbit camera type are shared by the whole process, so tests
 * that change the store's root or the camera type put them back.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "tests/engine/io/LoadGate.h"
#include "AppFixture.h"
#include "engine/core/Application.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/AssetStore.h"
#include "config/CarCustomPanelPreset.h"

#include <functional>

#include <fstream>

namespace showroom {
namespace {

using test::AppFixture;

// Each row is a full start-up with its own fixture. Simple mode is expected when AR is unavailable
// or when it is forced, so of the four rows only the unforced "simulated" one ends in AR mode.
TEST(AppControllerStartUp, ModeFollowsAvailabilityAndForcedSimpleMode) {
  struct Case {
    const char* provider;
    bool forced;
    bool available;
    bool simple;
  };
  for (Case c : {Case{"unsupported", false, false, true}, Case{"simulated", false, true, false},
                 Case{"simulated", true, true, true}, Case{"unsupported", true, false, true}}) {
    // Names the row in failure messages, since all rows share the same expectations.
    SCOPED_TRACE(std::string(c.provider) + (c.forced ? " forced" : ""));
    AppFixture f(c.provider);
    // Set before StartApp, so that the first preparation already sees it.
    f.app->forcedSimpleMode = c.forced;
    f.StartApp();
    const std::string avail = c.available ? "True" : "False";
    auto lines = f.h.log().Lines(LogLevel::Info);
    // Gives the index of the first line equal to the text, or the number of lines when there is
    // none. An index below the size therefore proves that the line was logged.
    auto at = [&](const std::string& text) { return std::find(lines.begin(), lines.end(), text) - lines.begin(); };
    // Both presence checks come before the order check. A missing second line would otherwise
    // count as lying past the end and pass as "later".
    ASSERT_LT(at("AR avaolable: " + avail), long(lines.size()));
    ASSERT_LT(at("PrepareForMobile called with parameter: " + avail), long(lines.size()));
    EXPECT_LT(at("AR avaolable: " + avail), at("PrepareForMobile called with parameter: " + avail));
    EXPECT_EQ(f.app->ARAvailable(), c.available);
    EXPECT_EQ(f.app->SimpleMode(), c.simple);
    EXPECT_EQ(f.environment->activeSelf(), c.simple);
    EXPECT_EQ(f.simpleStuff->activeSelf(), c.simple);
    EXPECT_EQ(f.arStuff->activeSelf(), !c.simple);
    EXPECT_EQ(f.session->IsEnabled(), !c.simple);
    EXPECT_EQ(Application::targetFrameRate, 30);
    EXPECT_EQ(Application::backgroundLoadingPriority, ThreadPriority::High);
    ASSERT_TRUE(f.app->currentCarGameobject);
    EXPECT_TRUE(f.app->CarLoaded());
    EXPECT_TRUE(f.uiItem->activeSelf());
    EXPECT_FALSE(f.loadingPanel->activeSelf());
    EXPECT_EQ(f.app->LastSelectedCar(), "testcar (Template)");
    // A car is loaded in both modes; what differs is who places it. In simple mode the placer
    // shows it at once, in AR mode it stays hidden and the notification is up instead.
    if (c.simple) {
      EXPECT_EQ(f.app->arObjectPlace.Get(), f.placer);
      EXPECT_TRUE(f.app->currentCarGameobject->activeSelf()) << "placed by the simple-mode controller";
    } else {
      EXPECT_FALSE(f.app->arObjectPlace) << "no AR placement controller in this build";
      EXPECT_FALSE(f.app->currentCarGameobject->activeSelf()) << "waits for an AR placement";
      EXPECT_TRUE(f.notification->activeSelf());
    }
  }
}

TEST(AppControllerStartUp, SimulatedCheckIsWaitedFor) {
  AppFixture f("simulated");
  // With the argument 1 the app is stopped while the availability check is still running, which
  // the next two expectations confirm. Five more frames are enough for the answer.
  f.StartApp(1);
  EXPECT_FALSE(f.h.log().Contains("AR avaolable: True"));
  EXPECT_FALSE(f.app->CarLoaded());
  f.h.Step(5);
  EXPECT_TRUE(f.h.log().Contains("AR avaolable: True"));
  EXPECT_EQ(ARSession::state(), ARSessionState::SessionTracking);
  // Once the state is known there is nothing to wait for: a new run prepares at once.
  f.h.log().Clear();
  // No frame is stepped after this call, so the coroutine has to get through both log lines before
  // its first wait.
  f.app->StartCoroutine(f.app->StartPreparations());
  EXPECT_TRUE(f.h.log().Contains("AR avaolable: True"));
  EXPECT_TRUE(f.h.log().Contains("PrepareForMobile called with parameter: True"));
}

// The controller that came first keeps the global instance; the later one has to be gone after two
// frames.
TEST(AppControllerStartUp, SecondControllerRemovesItself) {
  AppFixture f;
  f.StartApp(2);
  auto* second = f.h.scene().CreateObject("Another");
  // Held as a Ref and not as a raw pointer, so it can still be tested after the component is
  // destroyed.
  Ref<AppController> other = second->AddComponent<AppController>();
  EXPECT_EQ(AppController::instance.Get(), f.app);
  f.h.Step(2);
  EXPECT_FALSE(other);
  // A count of one shows that the second controller never began preparations of its own.
  EXPECT_EQ(f.h.log().Count("PrepareForMobile called with parameter: False"), 1u);
}

TEST(AppControllerStartUp, ProviderResetDuringTheCheckIsNotAvailable) {
  AppFixture f("simulated");
  f.StartApp(1);
  // Makes sure that the reset below really interrupts a running check. Without this the test could
  // pass for another reason.
  ASSERT_EQ(ARSession::state(), ARSessionState::CheckingAvailability);
  ARSession::Reset();  // ends the check it was waiting for, in state None
  f.h.Step(3);
  EXPECT_TRUE(f.h.log().Contains("AR avaolable: False"));
  EXPECT_FALSE(f.app->ARAvailable());
  EXPECT_TRUE(f.app->SimpleMode());
}

// Mode switches build a new car instead of carrying the old one over, so a colour the user picked
// gives way to the default.
TEST(AppControllerModes, SwitchRebuildsTheCarWithItsDefaults) {
  AppFixture f("simulated");
  f.StartApp();
  Ref<SceneObject> first = f.app->currentCarGameobject;
  // Blue is chosen first because red is the default: a car that merely kept its state would show
  // blue after the switch.
  f.app->ActivatePreset(f.blue.get());
  EXPECT_TRUE(f.app->IsPresetActive(f.blue.get()));
  f.app->SwitchToSimpleMode();
  EXPECT_TRUE(f.app->forcedSimpleMode);
  EXPECT_TRUE(f.app->SimpleMode());
  // The old car's Ref is checked after these frames, which leaves time for a deferred destruction.
  f.h.Step(2);
  EXPECT_FALSE(first) << "the old car is destroyed";
  ASSERT_TRUE(f.app->currentCarGameobject);
  EXPECT_NE(f.app->currentCarGameobject.Get(), first.Get());
  EXPECT_TRUE(f.app->IsPresetActive(f.red.get()));
  EXPECT_FALSE(f.app->IsPresetActive(f.blue.get()));
  // Looks at the material on the new car's renderer as well, so the default is shown to be applied
  // and not just recorded as active.
  auto* body = f.app->currentCarGameobject->transform()->Find("Body")->gameObject()->GetComponent<MeshRenderer>();
  EXPECT_EQ(body->sharedMaterials()[0]->name, "paint_red");
  EXPECT_EQ(f.h.log().Count("AR avaolable: True"), 1u) << "no new availability check";

  // Going back needs no frames: the mode is expected to change within the call.
  f.app->SwitchToARMode();
  EXPECT_FALSE(f.app->SimpleMode());
}

// Without AR support a request for AR mode still runs the preparations, and these report False and
// end in simple mode again.
TEST(AppControllerModes, ARModeOnAnUnsupportedDeviceStaysSimple) {
  AppFixture f;
  f.StartApp();
  f.app->SwitchToARMode();
  EXPECT_TRUE(f.app->SimpleMode());
  EXPECT_TRUE(f.h.log().Contains("PrepareForMobile called with parameter: False"));
}

// The rows 0.125, 0.375, 0.625 and 0.875 are exact in binary, so times 100 they are true ties:
// 12.5 goes to 12, 37.5 to 38, 62.5 to 62 and 87.5 to 88. Rounding halves up would give 13 and 63.
// The row 0.45 is no tie and simply gives 45.
TEST(AppControllerLoading, LabelRoundsHalfToEven) {
  struct Case {
    float progress;
    const char* label;
  };
  for (Case c : {Case{0.f, "LOADING... 0%"}, Case{0.125f, "LOADING... 12%"}, Case{0.375f, "LOADING... 38%"},
                 Case{0.45f, "LOADING... 45%"}, Case{0.625f, "LOADING... 62%"}, Case{0.875f, "LOADING... 88%"}, Case{1.f, "LOADING... 100%"}})
    EXPECT_EQ(AppController::LoadingLabel(c.progress), c.label) << c.progress;
}

TEST(AppControllerLoading, MissingCarIsAnErrorTheUserSees) {
  AppFixture f;
  f.StartApp();
  // Removes the car from start-up, so that CarLoaded and the loading panel below speak for the
  // failed load and not for the earlier car.
  f.app->DisablePlaceable();
  EXPECT_FALSE(f.app->CarLoaded());
  EXPECT_TRUE(f.loadingPanel->activeSelf());
  // Emptied so that the wait below ends on an error from this load.
  f.h.log().Clear();
  f.app->SetCurrentCar(std::string("cars/nothere/nothere.template.json"));
  // The store's worker reads the file; frames are stepped (never slept) until it answers.
  ASSERT_TRUE(f.h.StepUntil([&] { return !f.h.log().Lines(LogLevel::Error).empty(); }, 1000000));
  // The error line may come before the controller has reacted, so two more frames pass before the
  // label is read.
  f.h.Step(2);
  // The selection records what was asked for, even though the load failed.
  EXPECT_EQ(f.app->LastSelectedCar(), "cars/nothere/nothere.template.json");
  EXPECT_FALSE(f.app->CarLoaded());
  EXPECT_TRUE(f.loadingPanel->activeSelf());
  EXPECT_FALSE(f.app->currentCarGameobject);
  EXPECT_FALSE(f.h.log().Lines(LogLevel::Error).empty());
  EXPECT_EQ(f.loadingText->text, "CAR NOT AVAILABLE");
}

TEST(AppControllerLoading, BrokenTemplateIsAnErrorTheUserSeesAndTheAppRuns) {
  AppFixture f;
  f.StartApp();
  // The process id keeps test processes that run at the same time out of each other's directory.
  auto dir = std::filesystem::temp_directory_path() / ("showroom-broken-car-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "cars");
  // The file is valid JSON. It fails on the component type, which no registration provides, so the
  // error arises after reading and parsing.
  std::ofstream(dir / "cars/broken.template.json") << "{ \"objects\": [ { \"id\": 1, \"components\": [ { \"type\": \"NoSuchType\" } ] } ] }";
  AssetStore::Get().SetRoot(dir);
  f.app->DisablePlaceable();
  f.app->SetCurrentCar(std::string("cars/broken.template.json"));
  ASSERT_TRUE(f.h.StepUntil([&] { return !f.h.log().Lines(LogLevel::Error).empty(); }, 1000000));
  f.h.Step(2);
  // The store outlives this test, so its root goes back to the real data before the temporary
  // directory is deleted.
  AssetStore::Get().SetRoot(SHOWROOM_DATA_DIR);
  std::filesystem::remove_all(dir);
  EXPECT_FALSE(f.app->CarLoaded());
  EXPECT_EQ(f.loadingText->text, "CAR NOT AVAILABLE");
  // Other errors may be logged too; one line that names the file is enough.
  bool named = false;
  for (auto& line : f.h.log().Lines(LogLevel::Error)) named |= line.find("broken.template.json") != std::string::npos;
  EXPECT_TRUE(named) << "the error names the file";
  // Still running: the next car loads.
  f.app->SwitchToSimpleMode();
  f.h.Step(2);
  EXPECT_TRUE(f.app->CarLoaded());
}

// Differs from the missing file in timing: there the test steps until an error appears, here a
// single frame has to be enough.
TEST(AppControllerLoading, PathOutsideTheAssetRootIsRefused) {
  AppFixture f;
  f.StartApp();
  f.app->DisablePlaceable();
  f.app->SetCurrentCar(std::string("../../etc/passwd"));
  f.h.Step(1);  // refused before anything is read: answered at once
  EXPECT_FALSE(f.app->CarLoaded());
  EXPECT_FALSE(f.h.log().Lines(LogLevel::Error).empty());
}

using Gate = test::LoadGate;

// The gate holds the store's worker at named stages, so frames can be stepped while the load is
// provably unfinished. The path leads to a data asset, which lets the same run also cover a load
// that succeeds but yields no car.
TEST(AppControllerLoading, LabelShowsTheProgressOfTheLoadEveryFrame) {
  AppFixture f;
  f.StartApp();
  f.app->DisablePlaceable();
  Gate gate;
  AssetStore::Get().SetRoot(SHOWROOM_DATA_DIR);
  // The callback refers to the local gate, and the worker calls it at each stage with the path and
  // the stage's name.
  AssetStore::Get().SetWorkerGate([&](const std::string& p, const std::string& stage) { gate.Pass(p, stage); });
  const std::string path = "presets/testcar/exterior_red.asset.json";  // not a template
  f.app->SetCurrentCar(path);
  auto op = AssetStore::Get().LoadAsync(path);  // the same load, shared by path
  // The worker is now held before its read is let through, so the frame below sees a load in
  // progress.
  gate.WaitFor("read");
  f.h.Step(1);
  EXPECT_FALSE(op->IsDone());
  // Compared with the load's own progress and not with a fixed percentage, so the test does not
  // depend on how the store weighs its stages.
  EXPECT_EQ(f.loadingText->text, AppController::LoadingLabel(op->Progress()));
  // Lets the worker go on from "read"; the next wait catches it again at "parse".
  gate.Open();
  gate.WaitFor("parse");
  f.h.Step(1);
  EXPECT_EQ(f.loadingText->text, AppController::LoadingLabel(op->Progress()));
  gate.Open();
  ASSERT_TRUE(f.h.StepUntil([&] { return op->IsDone(); }, 1000000));
  // One more frame after the load is done, for the controller to notice the result and replace the
  // progress label.
  f.h.Step(1);
  // The callback holds a reference to the local gate, so it has to be removed before the gate goes
  // out of scope.
  AssetStore::Get().SetWorkerGate(nullptr);
  // A data asset is not a car: nothing is instantiated and the panel stays.
  EXPECT_FALSE(f.app->CarLoaded());
  EXPECT_TRUE(f.loadingPanel->activeSelf());
  EXPECT_EQ(f.loadingText->text, "CAR NOT AVAILABLE");
  EXPECT_TRUE(f.h.log().Contains(LogLevel::Error, "not a car template"));
}

TEST(AppControllerLoading, DisablePlaceableRemovesTheCarAndShowsTheLoadingPanel) {
  AppFixture f;
  f.StartApp();
  Ref<SceneObject> car = f.app->currentCarGameobject;
  ASSERT_TRUE(car);
  // Switched on by hand first. Otherwise it might be off already and the check below would prove
  // nothing.
  f.notification->SetActive(true);
  f.app->DisablePlaceable();
  // The Ref to the car is tested after a frame, by which time a deferred destruction has happened.
  f.h.Step(1);
  EXPECT_FALSE(car) << "destroyed";
  EXPECT_FALSE(f.app->currentCarGameobject);
  EXPECT_FALSE(f.app->CarLoaded());
  EXPECT_TRUE(f.loadingPanel->activeSelf());
  EXPECT_FALSE(f.notification->activeSelf());
  EXPECT_EQ(f.app->CurrentCar(), nullptr);
  EXPECT_EQ(f.app->GetCurrentConfigurationItem(PresetGroups::CAR_EXTERIOR_COLOR), nullptr);
}

// Loading by path makes the car current but does not place it, so it stays inactive and the
// notification comes up.
TEST(AppControllerLoading, LoadedTemplateBecomesTheInactiveCurrentCar) {
  AppFixture f;
  f.StartApp();
  // Start-up had switched this item on. With it off, the last expectation can tell whether loading
  // a car touches it.
  f.uiItem->SetActive(false);
  Ref<SceneObject> old = f.app->currentCarGameobject;
  const std::string path = "cars/memory/testcar.template.json";
  // Puts the template into the store under a made-up path, so the request is answered from memory
  // and no frames need to be stepped.
  AssetStore::Get().Add(path, f.carTemplate);
  f.app->SetCurrentCar(path);
  EXPECT_TRUE(f.app->CarLoaded());
  ASSERT_TRUE(f.app->currentCarGameobject);
  EXPECT_NE(f.app->currentCarGameobject.Get(), old.Get());
  EXPECT_FALSE(f.app->currentCarGameobject->activeSelf());
  EXPECT_TRUE(old) << "LoadCar leaves the previous car alone";
  EXPECT_TRUE(f.app->IsPresetActive(f.red.get()));
  EXPECT_FALSE(f.loadingPanel->activeSelf());
  EXPECT_TRUE(f.notification->activeSelf());
  EXPECT_FALSE(f.uiItem->activeSelf()) << "a loaded car leaves the mode's screen elements alone";
}

TEST(AppControllerLoading, MissingCarTemplateKeepsTheAppRunning) {
  AppFixture f;
  // Cleared before the start, so the very first preparation meets the missing template.
  f.app->carPrefab = nullptr;
  f.StartApp();
  EXPECT_FALSE(f.app->CarLoaded());
  EXPECT_TRUE(f.loadingPanel->activeSelf());
  EXPECT_EQ(f.loadingText->text, "CAR NOT AVAILABLE");
  EXPECT_FALSE(f.h.log().Lines(LogLevel::Error).empty());
  // Still running: a good car set afterwards shows up as usual.
  f.h.Step(5);
  // The controller holds a plain pointer here; the fixture keeps owning the template.
  f.app->carPrefab = f.carTemplate.get();
  f.app->SwitchToSimpleMode();
  f.h.Step(2);
  EXPECT_TRUE(f.app->CarLoaded());
  ASSERT_TRUE(f.app->currentCarGameobject);
  EXPECT_TRUE(f.app->currentCarGameobject->activeSelf());
}

// Covers both ways to a car, by path and by template. Each first fails, which leaves the error
// text on the label, and then succeeds, which must have replaced it.
TEST(AppControllerLoading, ANewLoadStartsFromTheLoadingTextAgain) {
  AppFixture f;
  f.StartApp();
  // A named car that does not exist, then one the store has at once.
  f.app->DisablePlaceable();
  f.app->SetCurrentCar(std::string("cars/nothere/nothere.template.json"));
  ASSERT_TRUE(f.h.StepUntil([&] { return f.loadingText->text == "CAR NOT AVAILABLE"; }, 1000000));
  const std::string path = "cars/memory/again.template.json";
  AssetStore::Get().Add(path, f.carTemplate);
  f.app->SetCurrentCar(path);
  ASSERT_TRUE(f.app->CarLoaded());
  // A result of 0 from rfind with start 0 means "begins with". The percentage is left open here.
  EXPECT_EQ(f.loadingText->text.rfind("LOADING... ", 0), 0u) << f.loadingText->text;

  // A missing template, then a good one through a new preparation.
  f.app->carPrefab = nullptr;
  f.app->SwitchToSimpleMode();
  // Confirms that the error text is there before the next switch has to replace it.
  ASSERT_EQ(f.loadingText->text, "CAR NOT AVAILABLE");
  f.app->carPrefab = f.carTemplate.get();
  f.app->SwitchToSimpleMode();
  ASSERT_TRUE(f.app->CarLoaded());
  EXPECT_EQ(f.loadingText->text, AppController::LoadingLabel(0.f));
}

// The panel's material depends on the exterior colour, and the car that answers is still inactive.
// The template gets its dashboard, panel preset and panel category before the app starts, so that
// the car made from it has them too.
TEST(AppControllerForwarding, DashboardFollowsTheExteriorColourBeforePlacement) {
  AppFixture f("simulated");  // AR mode: the car waits, inactive, for a placement
  SceneObject* root = f.carTemplate->Root();
  auto dashboardObj = std::make_unique<SceneObject>("Dashboard");
  // A pointer into the template. It stays valid when the object is handed over below, because
  // moving the unique_ptr does not move the object.
  auto* dashboard = dashboardObj->AddComponent<MeshRenderer>();
  dashboard->SetSharedMaterials({f.paint.get()});
  Scene::AppendDetachedChild(*root, std::move(dashboardObj));
  auto panel = std::make_shared<CarCustomPanelPreset>();
  panel->name = panel->partId = "panel";
  panel->groupId = PresetGroups::PANEL_COLOR;
  // One material list per exterior colour, red before blue, so the preset has to pick the second
  // list once blue is active.
  for (const char* n : {"panel_red", "panel_blue"}) {
    f.materials.push_back(std::make_shared<Material>(Shader::Find("Showroom/BakedLit"), n));
    panel->partsMaterialsArray.push_back(SerializedList{{f.materials.back().get()}});
  }
  auto* carObject = root->GetComponent<CarObject>();
  ConfigurationCategory panelCategory;
  panelCategory.groupId = PresetGroups::PANEL_COLOR;
  panelCategory.materialGroupParts = {PartsList{{dashboard}}};
  carObject->configurationGroups.push_back(panelCategory);
  carObject->configurationPresets.push_back(panel.get());
  carObject->defaultConfigurationPresets.push_back(panel.get());
  f.StartApp();
  ASSERT_TRUE(f.app->currentCarGameobject);
  // The point of the test rests on this: were the car already active, the steps below would not
  // show that an inactive one is served.
  ASSERT_FALSE(f.app->currentCarGameobject->activeInHierarchy());
  // Looked up by name in the current car, because the dashboard pointer above belongs to the
  // template and not to its copy.
  auto* shown = f.app->currentCarGameobject->transform()->Find("Dashboard")->gameObject()->GetComponent<MeshRenderer>();
  ASSERT_EQ(shown->sharedMaterials()[0]->name, "panel_red");
  // Limits the final check for errors to what the two activations and the query log.
  f.h.log().Clear();

  // The exterior colour goes first. The panel preset is then activated again, and this second step
  // is what brings the dashboard from panel_red to panel_blue.
  f.app->ActivatePreset(f.blue.get());
  f.app->ActivatePreset(panel.get());
  EXPECT_EQ(shown->sharedMaterials()[0]->name, "panel_blue");
  auto list = panel->PartsMaterials();
  ASSERT_TRUE(list) << "the controller's car answers although it is inactive";
  EXPECT_EQ((*list)[0]->name, "panel_blue");
  EXPECT_TRUE(f.h.log().Lines(LogLevel::Error).empty());
}

// Runs without StartApp: the region can be read and stored before any start-up.
TEST(AppControllerRegion, StoredUnderRegionAndEmptyUntilSet) {
  AppFixture f;
  EXPECT_EQ(f.app->GetRegion(), "");
  f.app->SetRegion("EU");
  EXPECT_EQ(f.app->GetRegion(), "EU");
  // A second store, loaded from the same file, shows that the region was written to disk by
  // SetRegion and not just kept in memory.
  PreferenceStore reread(f.prefsFile);
  reread.Load();
  EXPECT_EQ(reread.GetString("REGION"), "EU");
}

// The app is never started, so there is no car. Queries then answer with false, an empty list or
// null, and activating a preset does nothing.
TEST(AppControllerForwarding, WithoutACarNothingIsActive) {
  AppFixture f;
  EXPECT_FALSE(f.app->IsPresetActive(f.red.get()));
  EXPECT_TRUE(f.app->GetCarPartsPreset(PresetGroups::CAR_EXTERIOR_COLOR).empty());
  EXPECT_EQ(f.app->GetCurrentConfigurationItem(PresetGroups::CAR_EXTERIOR_COLOR), nullptr);
  f.app->ActivatePreset(f.red.get());
  EXPECT_EQ(f.app->CurrentCar(), nullptr);
}

}  // namespace
}  // namespace showroom

namespace showroom {
namespace {

// Stands in for the orbit camera: a registered component with a "target" transform.
class FakeOrbitCamera : public Component {
 public:
  Ref<Transform> target;
};

TEST(AppControllerCamera, SimpleModeAimsTheOrbitCameraAtTheCarsFirstChild) {
  // The registry lasts for the whole process, so a repeated run must not register the type twice.
  if (!TypeRegistry::Get().Find<FakeOrbitCamera>())
    TypeRegistry::Get().Register<FakeOrbitCamera>("AppControllerTest.FakeOrbitCamera").Base<Component>().Field("target", &FakeOrbitCamera::target);
  // The type name is a static of the controller; it is saved here and restored at the end, so
  // later tests find it unchanged.
  const std::string saved = AppController::orbitCameraType;
  AppController::orbitCameraType = "AppControllerTest.FakeOrbitCamera";
  for (const char* provider : {"unsupported", "simulated"}) {
    SCOPED_TRACE(provider);
    test::AppFixture f(provider);
    // Added before StartApp, so the camera is in place when the controller sets its first car.
    auto* orbit = f.simpleStuff->transform()->Find("Main Camera")->gameObject()->AddComponent<FakeOrbitCamera>();
    f.StartApp();
    ASSERT_TRUE(f.app->currentCarGameobject);
    // The target is the car's first child, not its root. In AR mode the same camera exists but is
    // left without a target.
    if (std::string(provider) == "unsupported")
      EXPECT_EQ(orbit->target.Get(), f.app->currentCarGameobject->transform()->GetChild(0));
    else
      EXPECT_FALSE(orbit->target) << "AR mode never sets the camera target";
  }
  AppController::orbitCameraType = saved;
}

// Registered cameras whose "target" is something other than a transform reference.
class CameraAimedAtACamera : public Component {
 public:
  Ref<Camera> target;
};
class CameraAimedAtAnObject : public Component {
 public:
  Ref<SceneObject> target;
};
class CameraWithANumberTarget : public Component {
 public:
  float target = 0.f;
};

// A camera type whose "target" field has another type must be left untouched and reported, and the
// car must still load. The three types cover a reference to another component, a reference to an
// object and a plain number.
TEST(AppControllerCamera, TargetThatIsNotATransformReferenceIsAnError) {
  auto& reg = TypeRegistry::Get();
  // The three types are registered together, so finding the first means that all are there.
  if (!reg.Find<CameraAimedAtACamera>()) {
    reg.Register<CameraAimedAtACamera>("AppControllerTest.CameraAimedAtACamera").Base<Component>().Field("target", &CameraAimedAtACamera::target);
    reg.Register<CameraAimedAtAnObject>("AppControllerTest.CameraAimedAtAnObject").Base<Component>().Field("target", &CameraAimedAtAnObject::target);
    reg.Register<CameraWithANumberTarget>("AppControllerTest.CameraWithANumberTarget").Base<Component>().Field("target", &CameraWithANumberTarget::target);
  }
  const std::string saved = AppController::orbitCameraType;
  struct Case {
    const char* type;
    // Each row brings its own function to add the component and its own to check it, since both
    // need the concrete type while the loop handles plain Component pointers.
    std::function<Component*(SceneObject*)> add;
    std::function<bool(Component*)> untouched;
  };
  std::vector<Case> cases = {
      {"AppControllerTest.CameraAimedAtACamera", [](SceneObject* o) { return o->AddComponent<CameraAimedAtACamera>(); },
       [](Component* c) { return static_cast<CameraAimedAtACamera*>(c)->target.GetObject() == nullptr; }},
      {"AppControllerTest.CameraAimedAtAnObject", [](SceneObject* o) { return o->AddComponent<CameraAimedAtAnObject>(); },
       [](Component* c) { return static_cast<CameraAimedAtAnObject*>(c)->target.GetObject() == nullptr; }},
      {"AppControllerTest.CameraWithANumberTarget", [](SceneObject* o) { return o->AddComponent<CameraWithANumberTarget>(); },
       [](Component* c) { return static_cast<CameraWithANumberTarget*>(c)->target == 0.f; }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.type);
    AppController::orbitCameraType = c.type;
    test::AppFixture f;
    Component* orbit = c.add(f.simpleStuff->transform()->Find("Main Camera")->gameObject());
    f.StartApp();
    ASSERT_TRUE(f.app->currentCarGameobject);
    EXPECT_TRUE(c.untouched(orbit));
    bool named = false;
    // Both words have to be in the same line, so two unrelated errors cannot satisfy the check
    // together.
    for (auto& line : f.h.log().Lines(LogLevel::Error)) named |= line.find(c.type) != std::string::npos && line.find("target") != std::string::npos;
    EXPECT_TRUE(named) << "the error names the class and its field";
    EXPECT_TRUE(f.app->CarLoaded()) << "the car is set all the same";
  }
  AppController::orbitCameraType = saved;
}

}  // namespace
}  // namespace showroom
