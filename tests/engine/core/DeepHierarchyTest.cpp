#include "CoreFixture.h"

#include "engine/core/Scene.h"

using namespace showroom;
using namespace showroom::test;

namespace {

// A parent chain far deeper than any call stack could walk by recursion.
constexpr int CHAIN = 100000;

class DeepHierarchyTest : public CoreTest {
 protected:
  // Each link one unit above its parent; the leaf carries a recorder.
  SceneObject* MakeChain(int length) {
    SceneObject* root = scene().CreateObject("link0");
    root->transform()->SetLocalPosition({0, 1, 0});
    SceneObject* o = root;
    for (int i = 1; i < length; ++i) {
      o = scene().CreateObject("link", o->transform());
      o->transform()->SetLocalPosition({0, 1, 0});
    }
    leaf = o;
    recorder = o->AddComponent<Recorder>();
    recorder->tagName = "leaf";
    return root;
  }
  SceneObject* leaf = nullptr;
  Recorder* recorder = nullptr;
};

TEST_F(DeepHierarchyTest, EveryWalkOfALongChainWorksWithoutRecursion) {
  SceneObject* root = MakeChain(CHAIN);
  EXPECT_FLOAT_EQ(leaf->transform()->position().y, float(CHAIN));
  EXPECT_FLOAT_EQ(leaf->transform()->lossyScale().x, 1.f);
  EXPECT_FLOAT_EQ(leaf->transform()->rotation().w, 1.f);
  EXPECT_EQ(scene().FindObjectOfType<Recorder>(), recorder);
  EXPECT_EQ(scene().ObjectCount(), size_t(CHAIN));

  // Moving the root moves the leaf: the whole chain was marked dirty.
  root->transform()->SetLocalPosition({0, 2, 0});
  EXPECT_FLOAT_EQ(leaf->transform()->position().y, float(CHAIN + 1));

  Drain();
  root->SetActive(false);
  root->SetActive(true);
  EXPECT_EQ(Drain(), (std::vector<std::string>{"leaf:OnDisable", "leaf:OnEnable"}));

  SceneObject* copy = scene().Instantiate(*root);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(scene().ObjectCount(), size_t(2 * CHAIN));
  auto copies = scene().FindObjectsOfType<Recorder>();
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_NE(copies[1], recorder);
  EXPECT_FLOAT_EQ(copies[1]->transform()->position().y, float(CHAIN + 1));
  EXPECT_EQ(Drain(), (std::vector<std::string>{"leaf:Awake", "leaf:OnEnable"}));

  scene().DestroyImmediate(copy);
  EXPECT_EQ(Drain(), (std::vector<std::string>{"leaf:OnDisable", "leaf:OnDestroy"}));
  EXPECT_EQ(scene().ObjectCount(), size_t(CHAIN));

  // Reparenting the far end under a new root walks the chain too.
  SceneObject* other = scene().CreateObject("other");
  ASSERT_TRUE(root->transform()->SetParent(other->transform()));
  other->SetActive(false);
  EXPECT_FALSE(leaf->activeInHierarchy());
  EXPECT_EQ(Drain(), (std::vector<std::string>{"leaf:OnDisable"}));

  scene().Unload();
  EXPECT_EQ(Drain(), (std::vector<std::string>{"leaf:OnDestroy"}));
  EXPECT_EQ(scene().ObjectCount(), 0u);
}

// A detached copy (how templates are kept) is freed without walking the chain by recursion.
TEST_F(DeepHierarchyTest, ADetachedDeepCopyIsFreedSafely) {
  SceneObject* root = MakeChain(CHAIN);
  Ref<SceneObject> leafCopy;
  {
    std::unique_ptr<SceneObject> copy = Scene::Clone(*root);
    SceneObject* o = copy.get();
    int depth = 1;
    while (!o->children().empty()) {
      o = o->children().front().get();
      ++depth;
    }
    EXPECT_EQ(depth, CHAIN);
    leafCopy = Ref<SceneObject>(o);
  }
  EXPECT_FALSE(leafCopy);
}

}  // namespace
