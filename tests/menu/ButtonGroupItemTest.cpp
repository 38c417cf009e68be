/*
 * Checks that the members of a button group behave like radio buttons. A choice walks a registry
 * shared by all groups, newest member first, switching the chosen member on and the others with
 * its group id off. Tests build members with Member(), choose one through its button or
 * Activate(), and compare `heard`, which shows both who was told and in which order the walk went.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/RegisterSystemTypes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/TestHarness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "menu/ButtonGroupItem.h"

namespace showroom::test {
namespace {

class ButtonGroupItemTest : public ::testing::Test {
 protected:
  ButtonGroupItemTest() {
    RegisterSystemTypes();
    Scene::SetActive(&h.scene());
  }
  // The active scene is global state. It is cleared here, while `h` still exists, so that it never
  // points at a destroyed scene.
  ~ButtonGroupItemTest() override { Scene::SetActive(nullptr); }

  // A member with a button; what it hears and its activate callbacks go to `heard` as
  // "name:true", "name:false" and "name:activate".
  ButtonGroupItem* Member(const std::string& name, int group, bool deactivatable = false) {
    SceneObject* o = h.scene().CreateObject(name);
    o->AddComponent<Image>();
    o->AddComponent<Button>();
    auto* m = o->AddComponent<ButtonGroupItem>();
    m->buttonGroupId = group;
    m->deactivatable = deactivatable;
    // The name is captured by value because callers pass string literals, and the temporary string
    // behind the reference is gone when the listener runs.
    m->triggerEvent.AddListener(Action<bool>([this, name](bool on) { heard.push_back(name + (on ? ":true" : ":false")); }));
    m->SetActivateEvent(Action<>([this, name] { heard.push_back(name + ":activate"); }));
    return m;
  }
  // Pressing the button rather than calling Activate() also covers the item's link to the Button
  // on its own object.
  static void Tap(ButtonGroupItem* m) { m->GetComponent<Button>()->Press(); }

  TestHarness h;
  std::vector<std::string> heard;
};

// Created as a, b, c, the members are walked as c, b, a. The chosen one runs its activate
// callbacks before it reports true, and members that were already off are still told false.
TEST_F(ButtonGroupItemTest, ChoosingOneTellsTheWholeGroupInReverseOrderOfCreation) {
  auto* a = Member("a", 2);
  auto* b = Member("b", 2);
  auto* c = Member("c", 2);
  auto* other = Member("other", 5);
  other->active = true;
  Tap(b);
  EXPECT_EQ(heard, (std::vector<std::string>{"c:false", "b:activate", "b:true", "a:false"}));
  EXPECT_FALSE(a->active);
  EXPECT_TRUE(b->active);
  EXPECT_FALSE(c->active);
  EXPECT_TRUE(other->active) << "other groups hear nothing";

  heard.clear();
  Tap(b);
  EXPECT_EQ(heard, (std::vector<std::string>{"c:false", "b:activate", "b:true", "a:false"}))
      << "an active member that is not deactivatable runs its callbacks again";
  heard.clear();
  Tap(a);
  EXPECT_TRUE(a->active);
  EXPECT_FALSE(b->active);
}

// For a deactivatable member a choice is a toggle: on, off, on. Switching off reports false and
// skips the activate callbacks, while b is told false even though it was off already.
TEST_F(ButtonGroupItemTest, DeactivatableMemberChosenTwiceSwitchesOff) {
  auto* a = Member("a", 3, /*deactivatable=*/true);
  auto* b = Member("b", 3);
  Tap(a);
  EXPECT_TRUE(a->active);
  EXPECT_EQ(heard, (std::vector<std::string>{"b:false", "a:activate", "a:true"}));
  heard.clear();
  Tap(a);
  EXPECT_FALSE(a->active);
  EXPECT_FALSE(b->active);
  EXPECT_EQ(heard, (std::vector<std::string>{"b:false", "a:false"})) << "no callbacks the second time";
  heard.clear();
  Tap(a);
  EXPECT_TRUE(a->active) << "a third choice switches it on again";
  heard.clear();
  // b is newer, so it is walked first. Here a goes off because another member was chosen, not
  // through its own toggle.
  Tap(b);
  EXPECT_EQ(heard, (std::vector<std::string>{"b:activate", "b:true", "a:false"}));
  EXPECT_FALSE(a->active);
}

TEST_F(ButtonGroupItemTest, InactiveMembersAreNeitherChangedNorTold) {
  auto* a = Member("a", 4);
  auto* b = Member("b", 4);
  a->active = true;
  SceneObject* hidden = h.scene().CreateObject("Panel");
  a->transform()->SetParent(hidden->transform());
  // The parent is switched off, not a itself, so a is skipped for being inactive in the hierarchy.
  // It keeps its mark, which leaves two marked members in group 4.
  hidden->SetActive(false);
  b->Activate();
  EXPECT_TRUE(a->active);
  EXPECT_EQ(heard, (std::vector<std::string>{"b:activate", "b:true"}));
}

TEST_F(ButtonGroupItemTest, DestroyedMembersAreDroppedAtTheNextWalk) {
  auto* a = Member("a", 6);
  auto* b = Member("b", 6);
  size_t before = ButtonGroupItem::RegistrySize();
  h.scene().DestroyImmediate(b->gameObject());
  // Destroying a member leaves its registry entry in place; the walk started by the next tap
  // removes it. The size is compared with an earlier reading because the registry is static and
  // may hold entries from outside this test.
  EXPECT_EQ(ButtonGroupItem::RegistrySize(), before);
  Tap(a);
  EXPECT_LT(ButtonGroupItem::RegistrySize(), before);
  EXPECT_EQ(heard, (std::vector<std::string>{"a:activate", "a:true"}));
}

TEST_F(ButtonGroupItemTest, DeactivateChangesOnlyThisMemberAndListenersCanBeCleared) {
  auto* a = Member("a", 7);
  auto* b = Member("b", 7);
  a->active = b->active = true;
  // Deactivate() does not walk the group, so b keeps its mark and hears nothing.
  a->Deactivate();
  EXPECT_FALSE(a->active);
  EXPECT_TRUE(b->active);
  EXPECT_EQ(heard, std::vector<std::string>{"a:false"});

  heard.clear();
  auto* probe = h.scene().CreateObject("Probe")->AddComponent<Button>();
  a->activateEvent.AddPersistentListener(probe, "Press");
  // This clears the run-time listeners of activateEvent and leaves triggerEvent alone: the tap
  // below still logs "a:true" but no "a:activate". The probe is there to give the event a
  // persistent listener that can be counted.
  a->RemoveAllListeners();
  EXPECT_EQ(a->activateEvent.RuntimeListenerCount(), 0u);
  EXPECT_EQ(a->activateEvent.GetPersistentEventCount(), 1u) << "the data wiring stays";
  Tap(a);
  EXPECT_EQ(heard, (std::vector<std::string>{"b:false", "a:true"}));
}

TEST_F(ButtonGroupItemTest, CopiesJoinTheRegistryWithTheirSettings) {
  auto* a = Member("a", 8, true);
  a->active = true;
  SceneObject* copy = h.scene().Instantiate(*a->gameObject());
  auto* c = copy->GetComponent<ButtonGroupItem>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->buttonGroupId, 8);
  EXPECT_TRUE(c->deactivatable);
  // The copy is deactivatable, so a tap on it while active would switch it off. It has to start
  // inactive for the tap to choose it.
  c->active = false;
  Tap(c);
  EXPECT_TRUE(c->active);
  EXPECT_FALSE(a->active) << "the copy is a member of the same group";
}

TEST_F(ButtonGroupItemTest, RegisteredForSceneFiles) {
  const TypeDesc* t = TypeRegistry::Get().Find("ButtonGroupItem");
  ASSERT_NE(t, nullptr);
  // Scene data finds fields by these names, so a renamed field has to fail here.
  for (const char* f : {"buttonGroupId", "active", "deactivatable", "triggerEvent", "activateEvent"})
    EXPECT_NE(t->FindField(f), nullptr) << f;
}

}  // namespace
}  // namespace showroom::test
