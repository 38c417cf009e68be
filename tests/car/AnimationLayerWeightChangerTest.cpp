/*
 * Checks a component that finds an animator layer by name and drives its weight. The fixture
 * builds the objects but runs no frame, so a test can still change the layer name or the animator
 * list before the first Step, when the layer is looked up and its weight set to 0. After that,
 * weights are set through the changer and read back from the animator, or from the position the
 * layer's clip produces.
 */
#include <gtest/gtest.h>

#include "app/RegisterSystemTypes.h"
#include "car/AnimationLayerWeightChanger.h"
#include "engine/anim/Animator.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/JsonText.h"
#include "engine/platform/TestHarness.h"

namespace showroom::test {
namespace {

// Two animators share one controller, and the changer lists both, with the one on its own object
// first.
class AnimationLayerWeightChangerTest : public ::testing::Test {
 protected:
  AnimationLayerWeightChangerTest() {
    RegisterSystemTypes();
    // Two layers authored at full weight; the mirror layer moves the mirror out.
    controller = AnimatorController::FromJson(JsonText::Parse(R"({
      "clips": { "Out": { "curves": [ { "path": "", "property": "localPosition", "times": [0], "values": [4, 0, 0] } ] } },
      "layers": [ { "name": "Base", "states": [ { "name": "Idle" } ] },
                  { "name": "IsActive", "states": [ { "name": "Out", "clip": "Out" } ] } ] })", "mirror.controller.json"),
                                              "mirror.controller.json");
    SceneObject* mirror = h.scene().CreateObject("Mirror");
    animator = mirror->AddComponent<Animator>();
    animator->controller = controller.get();
    other = h.scene().CreateObject("Other")->AddComponent<Animator>();
    other->controller = controller.get();
    changer = mirror->AddComponent<AnimationLayerWeightChanger>();
    changer->animators = {animator, other};
  }
  TestHarness h{0.125f};
  std::shared_ptr<AnimatorController> controller;
  Animator* animator = nullptr;
  Animator* other = nullptr;
  AnimationLayerWeightChanger* changer = nullptr;
};

TEST_F(AnimationLayerWeightChangerTest, TheLayerIsFoundBeforeTheFirstFrameAndItsWeightIsZero) {
  EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 1.f);
  h.Step();
  // Layers count from 0, so "IsActive", the second in the list, has id 1.
  EXPECT_EQ(changer->LayerID(), 1);
  EXPECT_FLOAT_EQ(changer->LayerWeight(), 0.f);
  EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.f);
  EXPECT_FLOAT_EQ(animator->transform()->localPosition().x, 0.f) << "a layer at weight 0 moves nothing";
}

TEST_F(AnimationLayerWeightChangerTest, SetValueAndTheLayerWeightPropertyDriveOnlyTheFirstAnimator) {
  h.Step();
  changer->SetValue(0.25f);
  EXPECT_FLOAT_EQ(changer->LayerWeight(), 0.25f);
  // The weight changes at once, but the position follows only when a frame evaluates the animator:
  // 0.25 of the clip's 4 gives x = 1.
  h.Step();
  EXPECT_FLOAT_EQ(animator->transform()->localPosition().x, 1.f);
  changer->SetLayerWeight(1.f);
  EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 1.f);
  EXPECT_FLOAT_EQ(other->GetLayerWeight(1), 1.f) << "the second animator keeps its authored weight";
  EXPECT_EQ(animator->GetLayerWeight(0), 1.f) << "the other layer is not touched";
}

TEST_F(AnimationLayerWeightChangerTest, AnUnknownLayerWarnsOnceAndChangesNothing) {
  // Has to come before the first Step, which does the lookup.
  changer->layerPropertyName = "Wing";
  h.Step();
  EXPECT_EQ(h.log().Count("layer \"Wing\" does not exist"), 1u);
  EXPECT_EQ(changer->LayerID(), -1);
  // With id -1 the value is dropped: the weight still reads 0, both layers keep their 1, and no
  // second warning is logged.
  changer->SetValue(0.5f);
  EXPECT_FLOAT_EQ(changer->LayerWeight(), 0.f);
  EXPECT_FLOAT_EQ(animator->GetLayerWeight(0), 1.f);
  EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 1.f);
  EXPECT_EQ(h.log().Count("does not exist"), 1u);
}

TEST_F(AnimationLayerWeightChangerTest, WithoutAnimatorsItDoesNothing) {
  changer->animators.clear();
  h.Step();
  changer->SetValue(0.5f);
  EXPECT_FLOAT_EQ(changer->LayerWeight(), 0.f);
  EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 1.f);
  // An empty list is a valid setup and stays silent, unlike a wrong layer name.
  EXPECT_TRUE(h.log().Lines(LogLevel::Warning).empty());
}

TEST_F(AnimationLayerWeightChangerTest, RegisteredForSceneFiles) {
  const TypeDesc* t = TypeRegistry::Get().Find("AnimationLayerWeightChanger");
  ASSERT_TRUE(t);
  EXPECT_TRUE(t->FindField("animators"));
  EXPECT_TRUE(t->FindField("layerPropertyName"));
  EXPECT_TRUE(t->FindMethod("SetValue"));
  // The default name matches the fixture's second layer, which is why the other tests need not set
  // it.
  EXPECT_EQ(AnimationLayerWeightChanger().layerPropertyName, "IsActive");
}

}  // namespace
}  // namespace showroom::test
