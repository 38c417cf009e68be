/*
 * Loads the placement effect template, has an object pool spawn it and follows the ring through
 * its life in fixed time steps. The fixture owns the stepped scene, the asset store and the loaded
 * template, and every spawn goes through one helper that asks the pool for a copy. One test plays
 * the effect to its end and spawns again, the other spawns while the first copy still plays.
 * Between them they pin the rule that a copy is reused only once it is inactive.
 */
#include <gtest/gtest.h>

#include "app/ObjectPooler.h"
#include "app/RegisterSystemTypes.h"
#include "engine/core/Transform.h"
#include "engine/io/AssetStore.h"
#include "engine/io/Template.h"
#include "engine/platform/TestHarness.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderLoaders.h"
#include "placement/PlacementPulse.h"

namespace showroom {
namespace {

// The shipped placement effect, handed out by the object pool as the AR controller does.
class PlacementPulseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterSystemTypes();
    store.SetRoot(SHOWROOM_DATA_DIR);
    RegisterRenderLoaders(store);
    Scene::SetActive(&h.scene());
    std::string error;
    effect = store.Load<Template>("effects/placement-ring.template.json", error);
    ASSERT_TRUE(effect) << error;
    pool = h.scene().CreateObject("ObjectPooler")->AddComponent<ObjectPooler>();
    h.Step();
  }
  // The harness scene is a member and dies after this call, so the global pointer to it is cleared
  // first.
  void TearDown() override { Scene::SetActive(nullptr); }
  SceneObject* Spawn(glm::vec3 at) {
    return pool->GetPooledObject(effect->Root(), at, glm::quat(1.f, 0.f, 0.f, 0.f), true);
  }

  // Each step is 0.1 s, so the 0.8 s effect takes eight steps.
  TestHarness h{0.1f};
  AssetStore store;
  std::shared_ptr<Template> effect;
  ObjectPooler* pool = nullptr;
};

TEST_F(PlacementPulseTest, WidensFadesAndSwitchesItselfOffSoThePoolReusesIt) {
  SceneObject* ring = Spawn({1.f, 0.f, 2.f});
  ASSERT_TRUE(ring && ring->activeSelf());
  auto* pulse = ring->GetComponent<PlacementPulse>();
  auto* renderer = ring->GetComponentInChildren<MeshRenderer>();
  ASSERT_TRUE(pulse && renderer);
  EXPECT_EQ(renderer->mesh.Get(), PlacementPulse::RingMesh()) << "the renderer gets the ring";
  EXPECT_NEAR(renderer->transform()->position().y, 0.01f, 1e-6f) << "just above the point";
  EXPECT_NEAR(ring->transform()->localScale().x, 0.15f, 1e-6f);
  const float alpha0 = renderer->material()->color().a;
  EXPECT_NEAR(alpha0, 0.9f, 1e-6f);

  h.Step(4);  // 0.4 s of 0.8
  EXPECT_TRUE(ring->activeSelf());
  // Half way through, the width is 0.15 + 0.275 = 0.425 and the alpha 0.9 * 0.5 = 0.45.
  EXPECT_NEAR(ring->transform()->localScale().x, 0.15f + 0.55f * 0.5f, 1e-4f);
  EXPECT_NEAR(ring->transform()->localScale().y, 1.f, 1e-6f) << "flat on the floor";
  EXPECT_NEAR(renderer->material()->color().a, 0.45f, 1e-4f);
  h.Step(4);
  EXPECT_FALSE(ring->activeSelf()) << "gone after its duration";

  SceneObject* again = Spawn({3.f, 0.f, 0.f});
  EXPECT_EQ(again, ring) << "the pool hands the same copy out again";
  EXPECT_NEAR(ring->transform()->localScale().x, 0.15f, 1e-6f) << "starting over";
  EXPECT_NEAR(renderer->material()->color().a, 0.9f, 1e-6f);
  EXPECT_EQ(pool->pooledObjectsList.at(0).size(), 1u);
}

TEST_F(PlacementPulseTest, ASecondEffectWhileTheFirstPlaysIsANewCopy) {
  SceneObject* first = Spawn({0.f, 0.f, 0.f});
  // Only 0.2 s of 0.8 s has passed, so the first ring is still active and cannot be handed out.
  h.Step(2);
  SceneObject* second = Spawn({1.f, 0.f, 0.f});
  EXPECT_NE(first, second);
  EXPECT_TRUE(first->activeSelf() && second->activeSelf());
}

}  // namespace
}  // namespace showroom
