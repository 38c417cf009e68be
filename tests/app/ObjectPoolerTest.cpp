/*
 * Checks how ObjectPooler hands out copies of template objects inside the scene of a TestHarness.
 * The pooler keeps two parallel lists: pooledObjects[i] is a template and pooledObjectsList[i]
 * holds its copies. GetPooledObject looks in the template's list for a copy that is not active in
 * the scene and makes another one when willGrow allows it. The first frame adds pooledAmount
 * copies per template, so the prefill tests set the fields and then step, while most others call
 * the pooler directly.
 */
#include <gtest/gtest.h>

#include "app/ObjectPooler.h"
#include "app/RegisterSystemTypes.h"
#include "engine/core/MathUtil.h"
#include "engine/platform/TestHarness.h"

namespace showroom {
namespace {

class ObjectPoolerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Scene::SetActive(&h.scene());
    pooler = h.scene().CreateObject("pool")->AddComponent<ObjectPooler>();
    effect = h.scene().CreateObject("Effect");
    button = h.scene().CreateObject("Button");
  }
  TestHarness h;
  ObjectPooler* pooler = nullptr;
  SceneObject* effect = nullptr;
  SceneObject* button = nullptr;
};

TEST_F(ObjectPoolerTest, PrefillsEveryTemplateBeforeTheFirstFrame) {
  pooler->pooledObjects = {effect, button};
  pooler->pooledAmount = 3;
  // The prefill runs in the pooler's first frame, so the templates and the amount must be set
  // before this step. Two templates with an amount of 3 give two lists of three copies.
  h.Step(1);
  ASSERT_EQ(pooler->pooledObjectsList.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    ASSERT_EQ(pooler->pooledObjectsList[i].size(), 3u);
    for (auto& copy : pooler->pooledObjectsList[i]) {
      ASSERT_TRUE(copy);
      EXPECT_FALSE(copy->activeSelf());
      EXPECT_EQ(copy->name, pooler->pooledObjects[i]->name);
    }
  }
  EXPECT_FALSE(effect->activeSelf()) << "templates are left deactivated";
}

TEST_F(ObjectPoolerTest, NewTemplateIsRegisteredAndAnInactiveCopyIsFreeAgain) {
  SceneObject* a = pooler->GetPooledObject(effect);
  // Asking does not reserve a copy. A caller that needs two at once must activate the first before
  // asking again.
  SceneObject* b = pooler->GetPooledObject(effect);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b) << "still inactive, so still free";
  EXPECT_NE(a, effect);
  EXPECT_FALSE(a->activeSelf());
  ASSERT_EQ(pooler->pooledObjects.size(), 1u);
  EXPECT_EQ(pooler->pooledObjects[0].Get(), effect);
  EXPECT_FALSE(effect->activeSelf()) << "the template is left deactivated";
}

TEST_F(ObjectPoolerTest, BusyPoolGrowsOnlyWithWillGrow) {
  // The last argument activates the copy at the given place, which makes it busy. The next request
  // finds nothing free and adds a second copy.
  SceneObject* first = pooler->GetPooledObject(effect, glm::vec3(1, 2, 3), math::Euler(0, 90, 0), true);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->activeSelf());
  EXPECT_NEAR(first->transform()->position().y, 2.f, 1e-5f);
  SceneObject* second = pooler->GetPooledObject(effect);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(pooler->pooledObjectsList[0].size(), 2u);

  second->SetActive(true);
  pooler->willGrow = false;
  // Both copies are active and growth is off, so either form of the call returns null, which
  // callers have to expect.
  EXPECT_EQ(pooler->GetPooledObject(effect), nullptr);
  EXPECT_EQ(pooler->GetPooledObject(effect, glm::vec3(0), glm::quat(1, 0, 0, 0), true), nullptr);
}

TEST_F(ObjectPoolerTest, CopyUnderAnInactiveParentCountsAsFree) {
  SceneObject* copy = pooler->GetPooledObject(effect);
  SceneObject* hidden = h.scene().CreateObject("HiddenList");
  hidden->SetActive(false);
  copy->transform()->SetParent(hidden->transform());
  copy->SetActive(true);
  // The copy's own flag is on but its parent is off. Being free depends on the combined state, and
  // CleanUnusedObjects applies the same test when it drops copies.
  EXPECT_EQ(pooler->GetPooledObject(effect), copy);
  pooler->CleanUnusedObjects();
  EXPECT_TRUE(pooler->pooledObjectsList[0].empty());
  EXPECT_TRUE(copy->IsAlive()) << "forgotten, not destroyed";
}

TEST_F(ObjectPoolerTest, MissingTemplateIsAnError) {
  EXPECT_EQ(pooler->GetPooledObject(nullptr), nullptr);
  EXPECT_EQ(pooler->GetPooledObject(nullptr, glm::vec3(0), glm::quat(1, 0, 0, 0), true), nullptr);
  EXPECT_EQ(h.log().Count("TRYING TO SPAWN NULL OBJECT!"), 2u);
  EXPECT_TRUE(pooler->pooledObjects.empty()) << "nothing is registered for a missing template";
}

TEST_F(ObjectPoolerTest, PoolsStayPairedWithTheirTemplates) {
  // A listed template destroyed before the first frame, and a template requested before the
  // pooler's own first frame: the prefill still lands in list i of template i.
  SceneObject* gone = h.scene().CreateObject("Gone");
  pooler->pooledObjects = {gone, effect};
  pooler->pooledAmount = 2;
  h.scene().DestroyImmediate(gone);
  SceneObject* early = pooler->GetPooledObject(button);
  ASSERT_NE(early, nullptr);
  h.Step(1);
  ASSERT_EQ(pooler->pooledObjects.size(), 3u);
  ASSERT_EQ(pooler->pooledObjectsList.size(), 3u);
  // The dead template keeps its slot with an empty list. Removing the slot would shift the later
  // templates away from their copies.
  EXPECT_TRUE(pooler->pooledObjectsList[0].empty());
  ASSERT_EQ(pooler->pooledObjectsList[1].size(), 2u);
  EXPECT_EQ(pooler->pooledObjectsList[1][0]->name, "Effect");
  // The one copy from the early request plus two prefilled ones make three: the prefill adds the
  // full amount and does not count what is already there.
  ASSERT_EQ(pooler->pooledObjectsList[2].size(), 3u);
  EXPECT_EQ(pooler->pooledObjectsList[2][0].Get(), early);
  // The prefilled copies are the ones handed out, not new ones.
  early->SetActive(true);
  SceneObject* next = pooler->GetPooledObject(button);
  EXPECT_EQ(next, pooler->pooledObjectsList[2][1].Get());
  EXPECT_EQ(pooler->pooledObjectsList[2].size(), 3u);
}

TEST_F(ObjectPoolerTest, ACopiedPoolerNeverSharesCopies) {
  RegisterSystemTypes();  // copies are made through the registry
  SceneObject* copy = pooler->GetPooledObject(effect);
  auto* clone = h.scene().Instantiate(*pooler->gameObject())->GetComponent<ObjectPooler>();
  ASSERT_NE(clone, nullptr);
  ASSERT_EQ(clone->pooledObjects.size(), 1u);
  EXPECT_EQ(clone->pooledObjects[0].Get(), effect) << "the templates are settings";
  // If the copies were shared, two poolers could hand the same object to two callers.
  EXPECT_TRUE(clone->pooledObjectsList.empty());
  EXPECT_NE(clone->GetPooledObject(effect), copy);
}

TEST_F(ObjectPoolerTest, PrefillCountOutsideItsLimitIsAnError) {
  struct Case {
    int amount;
    size_t made;
  };
  // An amount above the limit is cut to 1000 and a negative one to 0, with one error logged.
  // Exactly 1000 is still accepted without an error.
  for (Case c : {Case{ObjectPooler::MAX_POOLED_AMOUNT + 1, 1000}, Case{2147483647, 1000}, Case{-5, 0}, Case{1000, 1000}}) {
    SCOPED_TRACE(c.amount);
    h.log().Clear();
    auto* p = h.scene().CreateObject("limited")->AddComponent<ObjectPooler>();
    p->pooledObjects = {effect};
    p->pooledAmount = c.amount;
    h.Step(1);
    ASSERT_EQ(p->pooledObjectsList.size(), 1u);
    EXPECT_EQ(p->pooledObjectsList[0].size(), c.made);
    bool inRange = c.amount >= 0 && c.amount <= ObjectPooler::MAX_POOLED_AMOUNT;
    EXPECT_EQ(h.log().Lines(LogLevel::Error).size(), inRange ? 0u : 1u);
    if (!inRange) {
      EXPECT_TRUE(h.log().Contains(LogLevel::Error, "pooledAmount"));
    }
    h.scene().DestroyImmediate(p->gameObject());
  }
}

TEST_F(ObjectPoolerTest, LastCreatedPoolerIsTheInstance) {
  EXPECT_EQ(ObjectPooler::instance.Get(), pooler);
  auto* second = h.scene().CreateObject("pool2")->AddComponent<ObjectPooler>();
  // Creating the component is enough to replace the instance; no frame has to run first.
  EXPECT_EQ(ObjectPooler::instance.Get(), second);
}

}  // namespace
}  // namespace showroom
