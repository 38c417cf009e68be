#include <thread>

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/io/AssetStore.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelAsset.h"
#include "engine/render/RenderLoaders.h"

namespace showroom {
namespace {

using test::RenderTest;

class RenderLoaders : public RenderTest {
protected:
    RenderLoaders() : store(SHOWROOM_DATA_DIR) { RegisterRenderLoaders(store); }
    AssetStore store;
};

TEST_F(RenderLoaders, ModelsAndTexturesLoadThroughTheStore) {
    std::string error;
    auto model = store.Load<ModelAsset>("cars/testcar/testcar.glb", error);
    ASSERT_TRUE(model) << error;
    EXPECT_EQ(model->path, "cars/testcar/testcar.glb");
    ASSERT_NE(model->Root()->transform()->Find("TestCar/Door_FL"), nullptr);
    EXPECT_EQ(store.Load<ModelAsset>("cars/testcar/testcar.glb", error), model);  // cached by path

    auto lm = store.Load<Texture>("cars/testcar/lm_closed.png", error);
    ASSERT_TRUE(lm) << error;
    EXPECT_EQ(lm->width, 512);
    EXPECT_EQ(lm->name, "lm_closed");

    // A texture asked for as a model is refused with the kind it holds.
    EXPECT_FALSE(store.Load<ModelAsset>("cars/testcar/lm_open.png", error));
    EXPECT_NE(error.find("Texture"), std::string::npos) << error;
    EXPECT_FALSE(store.Load<ModelAsset>("cars/testcar/missing.glb", error));
    EXPECT_NE(error.find("missing.glb"), std::string::npos) << error;
    EXPECT_TRUE(store.HasLoader("a/b.gltf"));
    EXPECT_TRUE(store.HasLoader("a/b.jpg"));
}

TEST_F(RenderLoaders, AsyncModelLoadFinishesOnTheMainThread) {
    auto op = store.LoadAsync("cars/testcar/testcar.glb");
    ASSERT_TRUE(op);
    // The worker parses; FinishPending makes the objects here. Bounded spin, no clock.
    for (int i = 0; i < 10000000 && !op->IsDone(); ++i) {
        store.FinishPending();
        std::this_thread::yield();
    }
    ASSERT_TRUE(op->IsDone());
    auto model = op->ResultAs<ModelAsset>();
    ASSERT_TRUE(model) << op->Error();
    EXPECT_EQ(model->FindMaterial("Body_Paint")->shader().name(), "Showroom/BakedLit");
    SceneObject* car = scene().Instantiate(*model->Root());
    EXPECT_EQ(car->GetComponentsInChildren<MeshRenderer>().size(), model->Root()->GetComponentsInChildren<MeshRenderer>(true).size());
}

TEST_F(RenderLoaders, ModelStaysLoadedWhileTheSceneDrawsItsParts) {
    std::string error;
    auto model = store.Load<ModelAsset>("cars/testcar/testcar.glb", error);
    ASSERT_TRUE(model) << error;
    SceneObject* car = scene().Instantiate(*model->Root());
    // Per-instance copies point at the model too.
    auto* body = car->transform()->Find("TestCar/Body")->gameObject()->GetComponent<MeshRenderer>();
    EXPECT_EQ(body->materials()[0]->owner.Get(), model.get());
    model.reset();
    // Only the scene's renderers reach the model now, through their meshes and materials.
    store.UnloadUnusedAssets();
    ASSERT_TRUE(store.Find("cars/testcar/testcar.glb"));
    EXPECT_TRUE(body->mesh);
    scene().DestroyImmediate(car);
    store.UnloadUnusedAssets();
    EXPECT_FALSE(store.Find("cars/testcar/testcar.glb"));
}

}  // namespace
}  // namespace showroom
