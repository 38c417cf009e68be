/*
 * Checks option buttons whose response depends on the menu level, which they follow through the
 * "MenuLevelZero" and "MenuLevelOne" events. A tap at level 0 marks the option, reports its group
 * and requests level 1; at level 1 it applies the option. Activate(false), the snap, does the
 * reverse: it applies at level 0 and just marks at level 1. The fixture logs the callbacks, and
 * the `active` mark is checked apart from the highlight child because the two can differ.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../engine/ui/UiTestScene.h"
#include "app/EventManager.h"
#include "app/RegisterSystemTypes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "menu/ButtonGroupItemUniversal.h"

namespace showroom::testing {
namespace {

// A row of option buttons of one group (each with a highlight child) on a 2560x1440 canvas,
// with the event bus; taps go through the event system.
class ButtonGroupItemUniversalTest : public UiTestScene {
 protected:
  static constexpr int GROUP = 1;

  void SetUp() override {
    // The base set-up must run first, since it creates the canvas that MakeRect() uses as the
    // default parent.
    UiTestScene::SetUp();
    RegisterSystemTypes();
    Scene::SetActive(&h.scene());
    // The manager pointer is static and would outlive the scene that owns the component, so it is
    // cleared before each test and again in TearDown().
    EventManager::eventManager = nullptr;
    scene().CreateObject("Events")->AddComponent<EventManager>();
    // The request is counted and not answered here. Tests that need level 1 must trigger
    // "MenuLevelOne" themselves.
    EventManager::StartListening("SetMenuLevelOne", Action<>([this] { ++levelOneRequests; }));
    // MakeBox() turns screen positions into offsets from the screen centre, which holds for
    // children of `content` because it is centred on the canvas. Option0 at x = 600 gets the
    // offset 600 - 1280 = -680.
    content = MakeRect("Content", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {2000, 300});
    for (int i = 0; i < 3; ++i) options.push_back(Option("Option" + std::to_string(i), {600.f + 500.f * i, 720.f}, GROUP));
    // Marked from the start and kept out of `options`, this member shows whether a choice in GROUP
    // leaks into another group.
    other = Option("OtherGroup", {600.f, 1200.f}, GROUP + 1);
    other->active = true;
    h.Step();
  }
  void TearDown() override {
    EventManager::eventManager = nullptr;
    UiTestScene::TearDown();
    Scene::SetActive(nullptr);
  }

  ButtonGroupItemUniversal* Option(const std::string& name, glm::vec2 at, int group) {
    Image* img = MakeBox(name, content, at, {300, 200});
    img->gameObject()->AddComponent<Button>();
    // The highlight has to be the first child, because Highlighted() reads child 0.
    scene().CreateObject("Highlight", img->transform())->SetActive(false);
    auto* m = img->gameObject()->AddComponent<ButtonGroupItemUniversal>();
    m->buttonGroupId = group;
    m->SetActivateEvent(Action<>([this, name] { applied.push_back(name); }));
    m->activeElementCallback = Action<int>([this](int i) { activeElements.push_back(i); });
    m->groupCallback = Action<int>([this](int g) { groups.push_back(g); });
    return m;
  }
  // Press and release fall in separate frames, so the event system sees both. The position repeats
  // the formula in SetUp(), 500 pixels per option from x = 600, and must change with it.
  void TapOn(int option) {
    glm::vec2 at{600.f + 500.f * option, 720.f};
    Down(0, at);
    h.Step();
    Up(0);
    h.Step();
  }
  // activeSelf() reads the highlight's own switch, whatever the state of its parents.
  static bool Highlighted(const ButtonGroupItemUniversal* m) {
    return m->transform()->GetChild(0)->gameObject()->activeSelf();
  }
  std::vector<bool> Marks() const {
    std::vector<bool> out;
    for (auto* o : options) out.push_back(o->active);
    return out;
  }
  std::vector<bool> Highlights() const {
    std::vector<bool> out;
    for (auto* o : options) out.push_back(Highlighted(o));
    return out;
  }

  RectTransform* content = nullptr;
  std::vector<ButtonGroupItemUniversal*> options;
  ButtonGroupItemUniversal* other = nullptr;
  int levelOneRequests = 0;
  std::vector<std::string> applied;
  std::vector<int> activeElements, groups;
};

TEST_F(ButtonGroupItemUniversalTest, TapAtLevelZeroOpensLevelOneAndAppliesNothing) {
  // With option 2 marked beforehand, the tap on option 1 must move the mark even though nothing is
  // applied.
  options[2]->active = true;
  TapOn(1);
  EXPECT_EQ(Marks(), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(Highlights(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(groups, std::vector<int>{GROUP}) << "the main list is told the group";
  EXPECT_EQ(levelOneRequests, 1);
  EXPECT_TRUE(applied.empty());
  EXPECT_TRUE(activeElements.empty());
  EXPECT_TRUE(other->active) << "another group is left alone";
}

TEST_F(ButtonGroupItemUniversalTest, LevelOneShowsTheActiveHighlightAndATapAppliesAndMovesIt) {
  TapOn(0);
  // The first tap marked option 0 without showing it; the announcement is what makes the
  // highlights of marked members visible.
  EventManager::TriggerEvent("MenuLevelOne");
  EXPECT_EQ(Highlights(), (std::vector<bool>{true, false, false}));
  EXPECT_TRUE(Highlighted(other)) << "the active member of every group shows its highlight";

  TapOn(2);
  EXPECT_EQ(applied, std::vector<std::string>{"Option2"});
  EXPECT_EQ(activeElements, std::vector<int>{2}) << "its sibling index";
  EXPECT_EQ(Marks(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(Highlights(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(levelOneRequests, 1) << "only the level-0 tap asked for level 1";
  EXPECT_EQ(groups, std::vector<int>{GROUP});

  // Going back to level 0 hides the highlights and keeps the marks, so the choice is still known
  // when level 1 opens again.
  EventManager::TriggerEvent("MenuLevelZero");
  EXPECT_EQ(Highlights(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(Marks(), (std::vector<bool>{false, false, true}));
}

TEST_F(ButtonGroupItemUniversalTest, SnapAppliesAtLevelZeroAndOnlyMarksAtLevelOne) {
  options[1]->Activate(false);
  EXPECT_EQ(applied, std::vector<std::string>{"Option1"});
  EXPECT_EQ(activeElements, std::vector<int>{1});
  EXPECT_EQ(Marks(), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(Highlights(), (std::vector<bool>{false, false, false})) << "no highlight at level 0";
  EXPECT_EQ(levelOneRequests, 0);

  EventManager::TriggerEvent("MenuLevelOne");
  EXPECT_EQ(Highlights(), (std::vector<bool>{false, true, false}));
  // At level 1 a snap moves the mark to option 0 and hides option 1's highlight, but does not show
  // option 0's. No highlight is left, although one option is marked.
  options[0]->Activate(false);
  EXPECT_EQ(applied, std::vector<std::string>{"Option1"}) << "a snap at level 1 applies nothing";
  EXPECT_EQ(activeElements, std::vector<int>{1});
  EXPECT_EQ(Marks(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(Highlights(), (std::vector<bool>{false, false, false})) << "the others' highlights are hidden";
}

TEST_F(ButtonGroupItemUniversalTest, DisabledMembersStopFollowingTheLevel) {
  // While disabled, option 0 misses the announcement and stays at level 0, so its snap still
  // applies. Option 1 heard it, so the same call on it adds nothing to `applied`.
  options[0]->SetEnabled(false);
  EventManager::TriggerEvent("MenuLevelOne");
  options[0]->Activate(false);
  EXPECT_EQ(applied, std::vector<std::string>{"Option0"}) << "it still acts at level 0";
  options[0]->SetEnabled(true);
  options[1]->Activate(false);
  EXPECT_TRUE(applied.size() == 1) << "the others are at level 1";
}

TEST_F(ButtonGroupItemUniversalTest, InactiveMembersAreDeactivatedAndDestroyedOnesSkipped) {
  options[0]->active = true;
  // Option 0 is given a mark and a visible highlight before it is hidden. Both must be cleared by
  // the choice of option 1, unlike ButtonGroupItem, whose walk skips inactive members.
  options[0]->transform()->GetChild(0)->gameObject()->SetActive(true);
  options[0]->gameObject()->SetActive(false);
  // The pointer in `options` is stale from here on, so Marks() and Highlights() must not be called
  // in this test.
  scene().DestroyImmediate(options[2]->gameObject());
  options[1]->Activate(false);
  EXPECT_FALSE(options[0]->active) << "members off screen are marked inactive too";
  EXPECT_FALSE(Highlighted(options[0]));
  EXPECT_TRUE(options[1]->active);
}

TEST_F(ButtonGroupItemUniversalTest, DeactivatableHasNoEffectAndCopiesJoinTheGroup) {
  options[0]->deactivatable = true;
  EventManager::TriggerEvent("MenuLevelOne");
  TapOn(0);
  // If `deactivatable` were honoured, the second tap would switch option 0 off. Instead it stays
  // marked and is applied again.
  TapOn(0);
  EXPECT_TRUE(options[0]->active);
  EXPECT_EQ(applied, (std::vector<std::string>{"Option0", "Option0"}));

  SceneObject* copy = scene().Instantiate(*options[1]->gameObject(), content);
  auto* c = copy->GetComponent<ButtonGroupItemUniversal>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->buttonGroupId, GROUP);
  // A snap at level 0 would run the activate callbacks if the copy had any. `applied` staying at
  // two entries shows that they were not copied, while option 0 losing its mark shows that the
  // copy joined the group.
  c->Activate(false);  // a fresh member is at level 0
  EXPECT_FALSE(options[0]->active);
  EXPECT_TRUE(c->active);
  EXPECT_EQ(applied.size(), 2u) << "the copy carries no run-time callbacks";
}

TEST_F(ButtonGroupItemUniversalTest, RegisteredForSceneFiles) {
  const TypeDesc* t = TypeRegistry::Get().Find("ButtonGroupItemUniversal");
  ASSERT_NE(t, nullptr);
  for (const char* f : {"buttonGroupId", "active", "deactivatable", "activateEvent"}) EXPECT_NE(t->FindField(f), nullptr) << f;
}

}  // namespace
}  // namespace showroom::testing
