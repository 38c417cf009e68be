// The two-level menu of 8 groups x 24 presets: building it (an option button per preset from
// the template, its wiring and fade strategies, and the layout of the first frame), and one level
// switch's re-layout frame, each with the event system and the UI layout pass, without drawing.
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "app/AppController.h"
#include "app/EventManager.h"
#include "app/RegisterSystemTypes.h"
#include "config/CarObject.h"
#include "config/OuterCarPartsPreset.h"
#include "engine/anim/Animator.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/Template.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRuntime.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "menu/ButtonGroupItemUniversal.h"
#include "menu/Level_1ScrollBuilder.h"
#include "menu/ScrollRectEx.h"
#include "menu/ScrollRectSnap.h"

namespace {

using namespace showroom;

// Measures a complete two-level menu in three situations: being built, switching level, and
// standing idle. Rig assembles what the menu depends on (input, preferences, event manager, a car
// with its presets, an option template) and leaves the menu object inactive. Build then activates
// it and ticks the frame loop until the builder reports that it is done. Rig also sets several
// process-wide pointers and clears most of them in its destructor, so only one Rig may exist at a
// time.
constexpr int kGroups = 8;
constexpr int kPresets = 24;
constexpr float kDt = 1.f / 30.f;

const char* const kGroupIds[kGroups] = {"CAR_EXTERIOR_COLOR", "WHEELS",      "CAR_INTERIOR",   "PANEL_COLOR",
                                        "SAFETY_BELT_COLOR",  "SPEED_COLOR", "STITCHES_COLOR", "CAR_ROOF_COLOR"};

struct Rig {
  FrameLoop loop;
  Input input;
  std::unique_ptr<UiRuntime> ui;
  std::filesystem::path prefsFile;
  std::unique_ptr<PreferenceStore> prefs;
  // Owns the presets; the car's list holds plain pointers to the same objects.
  std::vector<std::shared_ptr<BasicCarPreset>> presets;
  std::shared_ptr<Template> button;
  SceneObject* menu = nullptr;
  Level_1ScrollBuilder* builder = nullptr;

  RectTransform* Rect(const std::string& name, Transform* parent, glm::vec2 size) {
    auto* rt = loop.scene().CreateObject(name, parent)->AddComponent<RectTransform>();
    rt->SetSizeDelta(size);
    return rt;
  }
  // Makes one scrolling list: a viewport that clips, a content object that the layout group fills,
  // and a snap component that is told of each scroll change. The main list is vertical and has
  // inertia; the rows inside it are horizontal and have none.
  ScrollRectEx* List(const std::string& name, Transform* parent, bool vertical, float step) {
    RectTransform* rt = Rect(name, parent, vertical ? glm::vec2{640, 1280} : glm::vec2{400, 256});
    RectTransform* viewport = Rect("Viewport", rt, {0, 0});
    // With anchors at opposite corners and a size delta of zero, the viewport takes the size of
    // the list itself.
    viewport->SetAnchors({0, 0}, {1, 1});
    viewport->gameObject()->AddComponent<Image>();
    viewport->gameObject()->AddComponent<RectMask2D>();
    RectTransform* content = Rect("Content", viewport, {0, 0});
    auto* scroll = rt->gameObject()->AddComponent<ScrollRectEx>();
    scroll->viewport = viewport;
    scroll->content = content;
    scroll->horizontal = !vertical;
    scroll->vertical = vertical;
    scroll->inertia = vertical;
    auto* snap = rt->gameObject()->AddComponent<ScrollRectSnap>();
    snap->step = step;
    scroll->onValueChanged.AddListener(Action<>::Of(snap, &ScrollRectSnap::OnBeingMoved));
    HorizontalOrVerticalLayoutGroup* lg = nullptr;
    // The anchors and pivot follow the scrolling direction: a vertical list's content hangs from
    // the top left corner, while a row's content starts at the left edge and spans the viewport's
    // height.
    if (vertical) {
      lg = content->gameObject()->AddComponent<VerticalLayoutGroup>();
      lg->spacing = 32;
      lg->padding.top = lg->padding.bottom = 64;
      lg->childAlignment = TextAnchor::UpperCenter;
      content->SetAnchors({0, 1}, {0, 1});
      content->SetPivot({0, 1});
    } else {
      lg = content->gameObject()->AddComponent<HorizontalLayoutGroup>();
      lg->spacing = 64;
      lg->childAlignment = TextAnchor::MiddleLeft;
      content->SetAnchors({0, 0}, {0, 1});
      content->SetPivot({0, 0.5f});
    }
    // With these switched off, the group only positions the children and leaves their own sizes
    // alone, which the snap step of the rows relies on.
    lg->childForceExpandWidth = lg->childForceExpandHeight = lg->childControlWidth = lg->childControlHeight = false;
    auto* fitter = content->gameObject()->AddComponent<ContentSizeFitter>();
    // The content grows with its children: 24 buttons of 200 with 23 gaps of 64 make a row 6272
    // wide, before any padding.
    fitter->horizontalFit = fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    return scroll;
  }

  Rig() {
    Log::SetConsoleEnabled(false);
    RegisterSystemTypes();
    Screen::SetSize(2560, 1440);
    Input::SetCurrent(&input);
    Scene::SetActive(&loop.scene());
    // Both globals are emptied before this rig creates its own event manager and controller
    // further down.
    EventManager::eventManager = nullptr;
    AppController::instance = nullptr;
    // The process id keeps benchmark processes running at the same time from sharing one
    // preference file.
    prefsFile = std::filesystem::temp_directory_path() / ("showroom-menu-bench-" + std::to_string(::getpid()) + ".json");
    prefs = std::make_unique<PreferenceStore>(prefsFile);
    // Set before the controller component is created, so the store is already there when the
    // controller starts. Only a plain pointer is handed over, and the destructor takes it back.
    AppController::SetPreferenceStore(prefs.get());
    ui = std::make_unique<UiRuntime>(loop);
    Animator::InstallOn(&loop);
    Scene& s = loop.scene();
    s.CreateObject("EventSystem")->AddComponent<EventSystem>();
    s.CreateObject("EventManager")->AddComponent<EventManager>();
    auto* app = s.CreateObject("AppController")->AddComponent<AppController>();
    app->SetEnabled(false);  // its pass-through to the car only

    // The car: 8 groups of 24 options each.
    SceneObject* carObj = s.CreateObject("Car");
    // The car stays inactive while its groups and presets are filled in, so code that runs on
    // activation finds the full configuration.
    carObj->SetActive(false);
    auto* car = carObj->AddComponent<CarObject>();
    for (const char* g : kGroupIds) {
      ConfigurationCategory c;
      c.groupId = g;
      car->configurationGroups.push_back(c);
      for (int i = 0; i < kPresets; ++i) {
        auto p = std::make_shared<OuterCarPartsPreset>();
        // The index makes the id distinct within its group, as in WHEELS0 to WHEELS23.
        p->partId = std::string(g) + std::to_string(i);
        p->groupId = g;
        presets.push_back(p);
        car->configurationPresets.push_back(p.get());
      }
    }
    carObj->SetActive(true);
    app->currentCar = car;
    app->currentCarGameobject = carObj;

    // The option is assembled outside the scene, because it serves only as the template from which
    // the builder makes its buttons.
    auto root = std::make_unique<SceneObject>("OptionButton");
    root->AddComponent<RectTransform>()->SetSizeDelta({200, 200});
    root->AddComponent<Image>();
    root->AddComponent<Button>();
    root->AddComponent<ButtonGroupItemUniversal>();
    auto highlight = std::make_unique<SceneObject>("Highlight");
    highlight->AddComponent<RectTransform>();
    highlight->AddComponent<Image>();
    highlight->SetActive(false);
    Scene::AppendDetachedChild(*root, std::move(highlight));
    button = std::make_shared<Template>(std::move(root));

    SceneObject* c = s.CreateObject("Canvas");
    auto* canvas = c->AddComponent<Canvas>();
    c->AddComponent<CanvasScaler>();
    c->AddComponent<GraphicRaycaster>();
    menu = s.CreateObject("Menu", canvas->rectTransform());
    // Inactive until Build, so that the cost of making the buttons falls into the measured part
    // and not into this constructor.
    menu->SetActive(false);
    menu->AddComponent<RectTransform>()->SetSizeDelta({640, 1280});
    ScrollRectEx* main = List("MainScroll", menu->transform(), true, 464);
    builder = menu->AddComponent<Level_1ScrollBuilder>();
    builder->buttonPrefab = button.get();
    builder->mainScroll = main;
    // The rows' step of 264 is one button's width of 200 plus the spacing of 64, so one step moves
    // a row by exactly one option.
    for (int i = 0; i < kGroups; ++i)
      builder->scrollList.push_back(List("Row" + std::to_string(i), main->content.Get(), false, 264));
    // Gives the objects that are already active their first frame here, outside the measured
    // build.
    loop.Tick(kDt);
  }
  ~Rig() {
    // The UI runtime was built on the frame loop, so it goes first, while the loop still exists.
    ui.reset();
    AppController::SetPreferenceStore(nullptr);
    AppController::instance = nullptr;
    EventManager::eventManager = nullptr;
    Input::SetCurrent(nullptr);
    std::filesystem::remove(prefsFile);
  }
  // Opens the menu and runs frames until its buttons exist, plus the frame that lays them out.
  void Build() {
    // Activation sets the builder going. The wait that follows has no frame limit, so the builder
    // must have all it needs by now.
    menu->SetActive(true);
    while (!builder->IsBuilt()) loop.Tick(kDt);
    loop.Tick(kDt);
  }
};

void BM_MenuBuild8x24(benchmark::State& state) {
  size_t buttons = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // A menu is built once per rig, so each iteration needs a new one; making and destroying it is
    // kept off the clock.
    auto rig = std::make_unique<Rig>();
    state.ResumeTiming();
    rig->Build();
    state.PauseTiming();
    buttons = rig->loop.scene().FindObjectsOfType<ButtonGroupItemUniversal>().size();
    rig.reset();
    state.ResumeTiming();
  }
  state.counters["buttons"] = double(buttons);  // the options made, read back from the scene
}
// The count is fixed because the library would otherwise add iterations until enough timed work
// had accumulated, each with an untimed rig on top.
BENCHMARK(BM_MenuBuild8x24)->Unit(benchmark::kMillisecond)->Iterations(20);

// The frame in which a level switch re-lays out the lists (alternating both directions), timed
// alone; the other frames of the switch run untimed.
void BM_MenuLevelSwitchRelayoutFrame(benchmark::State& state) {
  Rig rig;
  rig.Build();
  bool toOne = true;
  for (auto _ : state) {
    // Names the delayed call that does the re-layout for this direction. It must match the event
    // sent on the next line, or the loop below would watch for the wrong call.
    const char* op = toOne ? "PreparePanlesForLevelOne" : "PreparePanlesForLevelZero";
    EventManager::TriggerEvent(toOne ? "SetMenuLevelOne" : "SetMenuLevelZero");
    double seconds = 0;
    // Thirty frames of 1/30 s cover one simulated second, within which the delayed call has to
    // fire; if it does not, the iteration reports zero.
    for (int f = 0; f < 30; ++f) {
      const bool pending = rig.builder->IsInvoking(op);
      auto t0 = std::chrono::steady_clock::now();
      rig.loop.Tick(kDt);
      auto t1 = std::chrono::steady_clock::now();
      // A call that was pending before the tick and is gone after it ran inside that tick, so this
      // is the frame whose time is kept.
      if (pending && !rig.builder->IsInvoking(op)) seconds = std::chrono::duration<double>(t1 - t0).count();
    }
    // Required by UseManualTime: the library takes this value in place of its own clock.
    state.SetIterationTime(seconds);
    toOne = !toOne;
  }
}
BENCHMARK(BM_MenuLevelSwitchRelayoutFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

// An ordinary frame of the built menu at rest, for comparison.
void BM_MenuIdleFrame(benchmark::State& state) {
  // Building happens before the loop, so the timed frames contain neither button creation nor the
  // first layout.
  Rig rig;
  rig.Build();
  for (auto _ : state) rig.loop.Tick(kDt);
}
BENCHMARK(BM_MenuIdleFrame)->Unit(benchmark::kMillisecond);

}  // namespace
