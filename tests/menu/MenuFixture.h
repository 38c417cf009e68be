/*
 * Builds a small menu in memory for tests: a scene with an event bus, a switched-off app
 * controller, generated presets, and a vertical list that holds horizontal group lists. The
 * constructor wires all of it but leaves the menu object inactive, so a test first makes its
 * presets, then calls MakeCar, and calls OpenMenu last. The bus, the controller instance, the
 * active scene and the preference store are process-wide statics, so two fixtures must not be
 * alive at once. The car and the buttons point at presets and sprites that the fixture owns.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <cmath>
#include <functional>
#include <set>
#include <unistd.h>

#include "app/AppController.h"
#include "app/EventManager.h"
#include "app/RegisterSystemTypes.h"
#include "config/CarObject.h"
#include "config/OuterCarPartsPreset.h"
#include "config/PresetGroups.h"
#include "engine/anim/Animator.h"
#include "engine/io/JsonText.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/Template.h"
#include "engine/platform/TestHarness.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "menu/ButtonGroupItemUniversal.h"
#include "menu/FadebleButton.h"
#include "menu/Level_1ScrollBuilder.h"
#include "menu/RegisterMenuLevelTypes.h"
#include "menu/ScrollRectEx.h"
#include "menu/ScrollRectSnap.h"

namespace showroom::test {

// Counts the menu builder's announcements.
class LevelAnnouncements : public Component {
 public:
  // Names in the order they were announced. Repeats are kept, so a test can tell one announcement
  // from two.
  std::vector<std::string> seen;
  void OnEnable() override {
    EventManager::StartListening("MenuLevelOne", Action<>::Of(this, &LevelAnnouncements::One));
    EventManager::StartListening("MenuLevelZero", Action<>::Of(this, &LevelAnnouncements::Zero));
  }
  void OnDisable() override {
    // The Action is built anew here, so removal relies on two Actions made from the same object
    // and method counting as equal.
    EventManager::StopListening("MenuLevelOne", Action<>::Of(this, &LevelAnnouncements::One));
    EventManager::StopListening("MenuLevelZero", Action<>::Of(this, &LevelAnnouncements::Zero));
  }
  void One() {
    // Recorded before the hook runs, so a hook that reads `seen` already finds this announcement
    // as the last entry.
    seen.push_back("MenuLevelOne");
    if (onAnnounce) onAnnounce();
  }
  void Zero() {
    seen.push_back("MenuLevelZero");
    if (onAnnounce) onAnnounce();
  }
  // Runs inside the announcement, that is in the same call as the re-layout.
  std::function<void()> onAnnounce;
};

// The menu's shape in memory: an app controller that is not started, a car with presets made
// here, and the menu with a main list and `lists` group lists (authored at the level-0 layout).
class MenuFixture {
 public:
  explicit MenuFixture(int lists = 8) {
    RegisterSystemTypes();
    RegisterMenuLevelTypes();
    // These statics outlive a single test. They are cleared before any component is created, so
    // that nothing here meets objects of an earlier scene.
    EventManager::eventManager = nullptr;
    AppController::instance = nullptr;
    Scene::SetActive(&h.scene());
    // The process id keeps parallel test runs apart and the counter keeps fixtures within one
    // process apart: process 4242 uses ...-4242-0.json and then ...-4242-1.json.
    prefsFile = std::filesystem::temp_directory_path() /
                ("showroom-menu-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".json");
    // Process ids get reused, so a file left by an aborted run could carry this name. Removing a
    // file that does not exist is not an error.
    std::filesystem::remove(prefsFile);
    prefs = std::make_unique<PreferenceStore>(prefsFile);
    AppController::SetPreferenceStore(prefs.get());
    // The bus comes before LevelAnnouncements, which registers with it from OnEnable.
    h.scene().CreateObject("EventSystemAndBus")->AddComponent<EventManager>();
    announcements = h.scene().CreateObject("Announcements")->AddComponent<LevelAnnouncements>();
    // Created for its instance and its pass-through to the car; its start-up is not wanted here.
    app = h.scene().CreateObject("AppController")->AddComponent<AppController>();
    app->SetEnabled(false);
    // The template has to exist before BuildMenu, which hands its raw pointer to the builder.
    BuildButtonTemplate();
    BuildMenu(lists);
  }
  ~MenuFixture() {
    // The destructor body runs before the members are destroyed, so the static pointer is dropped
    // while `prefs` still exists.
    AppController::SetPreferenceStore(nullptr);
    AppController::instance = nullptr;
    EventManager::eventManager = nullptr;
    std::filesystem::remove(prefsFile);
  }

  // A preset of `group`; the material list stays empty (the car applies nothing visible).
  BasicCarPreset* NewPreset(const std::string& id, const std::string& group, const std::string& regions = "*") {
    auto p = std::make_shared<OuterCarPartsPreset>();
    p->name = id;
    p->partId = id;
    p->groupId = group;
    p->availableRegions = regions;
    // Each preset gets a Sprite of its own, and ButtonSprites uses that sprite's address to find
    // the preset again. `sprites` keeps it alive.
    p->partSprite = sprites.emplace_back(std::make_shared<Sprite>()).get();
    presets.push_back(p);
    return p.get();
  }

  // Makes the car with the presets made so far; `defaults` are applied on creation.
  void MakeCar(const std::vector<BasicCarPreset*>& defaults) {
    SceneObject* obj = h.scene().CreateObject("Car");
    // Kept inactive while the lists are filled, so that activation meets the complete
    // configuration, defaults included.
    obj->SetActive(false);
    auto* car = obj->AddComponent<CarObject>();
    // The set drops duplicates and sorts: presets in groups "b", "a", "b" give the categories a,
    // b. The presets themselves keep the order in which they were made.
    std::set<std::string> groups;
    for (auto& p : presets) groups.insert(p->groupId);
    for (const auto& g : groups) {
      ConfigurationCategory c;
      c.groupId = g;
      car->configurationGroups.push_back(c);
    }
    for (auto& p : presets) car->configurationPresets.push_back(p.get());
    for (auto* p : defaults) car->defaultConfigurationPresets.push_back(p);
    obj->SetActive(true);
    // The controller is disabled, so its link to the car is set by hand.
    app->currentCar = car;
    app->currentCarGameobject = obj;
  }

  void BuildButtonTemplate() {
    // The button is assembled outside any scene. The child is moved into the root and the root
    // into the Template, which owns the whole tree from then on.
    auto root = std::make_unique<SceneObject>("OptionButton");
    root->AddComponent<RectTransform>()->SetSizeDelta({256.f, 256.f});
    root->AddComponent<Image>();
    root->AddComponent<Button>();
    root->AddComponent<ButtonGroupItemUniversal>();
    auto highlight = std::make_unique<SceneObject>("Highlight");
    highlight->AddComponent<RectTransform>();
    highlight->AddComponent<Image>();
    highlight->SetActive(false);
    Scene::AppendDetachedChild(*root, std::move(highlight));
    buttonTemplate = std::make_shared<Template>(std::move(root));
  }

  // A scroll view with a viewport and a content, the snap beside it.
  ScrollRectEx* NewList(const std::string& name, Transform* parent, bool vertical, float step) {
    SceneObject* obj = h.scene().CreateObject(name, parent);
    auto* rt = obj->AddComponent<RectTransform>();
    rt->SetSizeDelta(vertical ? glm::vec2{2560.f, 1440.f} : glm::vec2{400.f, 256.f});
    auto* viewport = h.scene().CreateObject("Viewport", obj->transform())->AddComponent<RectTransform>();
    // Anchors at opposite corners with a zero size delta make the viewport exactly as large as its
    // list, for example 400 x 256 for a group list.
    viewport->SetAnchors({0, 0}, {1, 1});
    viewport->SetSizeDelta({0, 0});
    viewport->gameObject()->AddComponent<RectMask2D>();
    auto* content = h.scene().CreateObject("Content", viewport)->AddComponent<RectTransform>();
    auto* scroll = obj->AddComponent<ScrollRectEx>();
    scroll->viewport = viewport;
    scroll->content = content;
    scroll->horizontal = !vertical;
    scroll->vertical = vertical;
    scroll->inertia = vertical;
    auto* snap = obj->AddComponent<ScrollRectSnap>();
    // For the group lists BuildMenu passes 320, the distance between two neighbouring buttons: 256
    // of width plus 64 of spacing.
    snap->step = step;
    // Authored at the level-0 layout.
    HorizontalOrVerticalLayoutGroup* lg = nullptr;
    if (vertical) {
      snap->SetEnabled(false);
      lg = content->gameObject()->AddComponent<VerticalLayoutGroup>();
      lg->spacing = 32;
      lg->padding.top = lg->padding.bottom = 64;
      lg->childAlignment = TextAnchor::UpperCenter;
      // Anchor and pivot both sit at the top left, so position 0 shows the start of the list and
      // the content grows downwards.
      content->SetAnchors({0, 1}, {0, 1});
      content->SetPivot({0, 1});
    } else {
      lg = content->gameObject()->AddComponent<HorizontalLayoutGroup>();
      lg->spacing = 64;
      lg->childAlignment = TextAnchor::MiddleLeft;
      // Pinned to the left edge with the pivot there too, so added buttons extend the content to
      // the right. An x of -320 brings the second button to the start.
      content->SetAnchors({0, 0}, {0, 1});
      content->SetPivot({0, 0.5f});
    }
    // The group only places its children and leaves their sizes alone, so buttons stay 256 wide.
    lg->childForceExpandWidth = lg->childForceExpandHeight = false;
    lg->childControlWidth = lg->childControlHeight = false;
    content->SetAnchoredPosition({0, 0});
    // The content takes its size from its children. Three buttons in a group list give 3 * 256 + 2
    // * 64 = 896 in width; eight group lists give the main list 64 + 8 * 256 + 7 * 32 + 64 = 2400
    // in height.
    auto* fitter = content->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    return scroll;
  }

  void BuildMenu(int lists) {
    controller = AnimatorController::FromJson(JsonText::Parse(R"({
      "parameters": [ { "name": "HideActive", "type": "trigger" } ],
      "layers": [ { "name": "Base", "states": [ { "name": "Idle" } ] } ] })", "menu.controller.json"),
                                              "menu.controller.json");
    menu = h.scene().CreateObject("Menu");
    // Inactive until OpenMenu, so the builder does not start before its prefab and lists are
    // assigned below.
    menu->SetActive(false);
    menu->AddComponent<RectTransform>();
    animator = menu->AddComponent<Animator>();
    animator->controller = controller.get();
    mainScroll = NewList("MainScroll", menu->transform(), true, 464.f);
    for (int i = 0; i < lists; ++i)
      groupLists.push_back(NewList("Group" + std::to_string(i), mainScroll->content.Get(), false, 320.f));
    builder = menu->AddComponent<Level_1ScrollBuilder>();
    builder->buttonPrefab = buttonTemplate.get();
    builder->mainScroll = mainScroll;
    for (auto* l : groupLists) builder->scrollList.push_back(l);
  }
  void OpenMenu() { menu->SetActive(true); }

  // The option buttons of a list, in child order.
  std::vector<ButtonGroupItemUniversal*> Buttons(ScrollRectEx* list) {
    return list->content->gameObject()->GetComponentsInChildren<ButtonGroupItemUniversal>();
  }
  std::vector<std::string> ButtonSprites(ScrollRectEx* list) {
    std::vector<std::string> ids;
    for (auto* b : Buttons(list)) {
      Sprite* s = b->GetComponent<Image>()->sprite.Get();
      // Stays "?" when the button's sprite belongs to no preset of this fixture. Sprites are not
      // shared between presets, so at most one of them matches.
      std::string id = "?";
      for (auto& p : presets)
        if (p->partSprite.Get() == s) id = p->partId;
      ids.push_back(id);
    }
    return ids;
  }
  bool MainMaskOn() { return mainScroll->viewport->gameObject()->GetComponent<RectMask2D>()->IsEnabled(); }
  // Rounds to the nearest whole frame: 0.11 s is 3.3 frames and becomes 3. The 30 must agree with
  // the frame length given to `h`.
  void StepSeconds(float s) { h.Step(static_cast<int>(s * 30.f + 0.5f)); }

  // Declared first, so it is destroyed last, and the scene it holds outlives the raw object
  // pointers below.
  TestHarness h{1.f / 30.f};
  std::filesystem::path prefsFile;
  std::unique_ptr<PreferenceStore> prefs;
  static inline int counter = 0;
  AppController* app = nullptr;
  LevelAnnouncements* announcements = nullptr;
  std::vector<std::shared_ptr<BasicCarPreset>> presets;
  std::vector<std::shared_ptr<Sprite>> sprites;
  std::shared_ptr<Template> buttonTemplate;
  std::shared_ptr<AnimatorController> controller;
  SceneObject* menu = nullptr;
  Animator* animator = nullptr;
  ScrollRectEx* mainScroll = nullptr;
  std::vector<ScrollRectEx*> groupLists;
  Level_1ScrollBuilder* builder = nullptr;
};

}  // namespace showroom::test
