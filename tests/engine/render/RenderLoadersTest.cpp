/*
 * Loads models, textures, sprites and data files through an AssetStore that has the render loaders
 * registered. The tests cover caching by path, loading on a worker, unloading, warnings and the
 * wording of refusals. Each test has its own store over the shipped data, so nothing cached by one
 * test is seen by the next. The last test hands JSON straight to the data file builder and uses
 * the store only to resolve references such as a sprite's texture.
 */
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "RenderFixture.h"
#include "engine/io/AssetStore.h"
#include "engine/io/DataAssetFile.h"
#include "engine/io/LoadError.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelAsset.h"
#include "engine/render/RenderLoaders.h"
#include "engine/render/Sprite.h"

namespace showroom {
namespace {

using test::RenderTest;

class RenderLoaders : public RenderTest {
protected:
    // The base constructor has already registered the render types when the loaders are added. On
    // the way out the store, a member of this class, is destroyed before the base's frame loop.
    RenderLoaders() : store(SHOWROOM_DATA_DIR) { RegisterRenderLoaders(store); }
    AssetStore store;
};

TEST_F(RenderLoaders, ModelsAndTexturesLoadThroughTheStore) {
    std::string error;
    auto model = store.Load<ModelAsset>("cars/testcar/testcar.glb", error);
    ASSERT_TRUE(model) << error;
    // The path stays as it was asked for, relative to the store's root, and is not the full file
    // path.
    EXPECT_EQ(model->path, "cars/testcar/testcar.glb");
    ASSERT_NE(model->Root()->transform()->Find("TestCar/Door_FL"), nullptr);
    // Equality of the pointers means the second call returned the same object and not a second
    // import.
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
    // No such files exist: the question is answered from the path alone, here for extensions that
    // the loads above do not use.
    EXPECT_TRUE(store.HasLoader("a/b.gltf"));
    EXPECT_TRUE(store.HasLoader("a/b.jpg"));
}

TEST_F(RenderLoaders, AsyncModelLoadFinishesOnTheMainThread) {
    auto op = store.LoadAsync("cars/testcar/testcar.glb");
    ASSERT_TRUE(op);
    // The worker parses; FinishPending makes the objects here. Bounded spin, no clock.
    for (int i = 0; i < 10000000 && !op->IsDone(); ++i) {
        // This thread plays the main thread, so it has to call this itself; waiting alone would
        // never complete the operation.
        store.FinishPending();
        std::this_thread::yield();
    }
    // Tells a load that never ended from one that ended badly. The latter passes here and prints
    // its error at the check on the model below.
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
    // The material in the slot is a copy made for this renderer, yet its owner is still the model.
    // Without that link the copy could outlive the model it came from.
    EXPECT_EQ(body->materials()[0]->owner.Get(), model.get());
    // Gives up the test's own reference. While it was held, the model would count as used and the
    // next check would prove nothing about the scene.
    model.reset();
    // Only the scene's renderers reach the model now, through their meshes and materials.
    store.UnloadUnusedAssets();
    // Find only looks at what is loaded. Load would read the file again and hide that the model
    // had been dropped.
    ASSERT_TRUE(store.Find("cars/testcar/testcar.glb"));
    EXPECT_TRUE(body->mesh);
    // The car has to be gone before the second unload, since its renderers are what kept the
    // model. The body pointer must not be used after this.
    scene().DestroyImmediate(car);
    store.UnloadUnusedAssets();
    EXPECT_FALSE(store.Find("cars/testcar/testcar.glb"));
}

TEST_F(RenderLoaders, ModelWarningsArePrintedOnceWithTheAssetPath) {
    auto root = std::filesystem::temp_directory_path() / ("showroom_loader_warn_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "cars");
    // A triangle and a line strip: the strip is skipped.
    std::ofstream(root / "cars" / "strip.gltf") << R"({
      "asset": {"version": "2.0"},
      "buffers": [{"byteLength": 36, "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAA"}],
      "bufferViews": [{"buffer": 0, "byteLength": 36}],
      "accessors": [{"bufferView": 0, "count": 3, "type": "VEC3", "componentType": 5126}],
      "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}, {"attributes": {"POSITION": 0}, "mode": 3}]}],
      "nodes": [{"mesh": 0}]
    })";
    // A separate store, because the one in the fixture reads from the shipped data directory.
    AssetStore temp(root);
    RegisterRenderLoaders(temp);
    std::string error;
    ASSERT_TRUE(temp.Load<ModelAsset>("cars/strip.gltf", error)) << error;
    ASSERT_TRUE(temp.Load<ModelAsset>("cars/strip.gltf", error)) << error;  // cached: not again
    // One warning after two loads. It starts with the path inside the store, whereas a direct
    // import of a file puts the full file path there.
    EXPECT_EQ(log.Lines(LogLevel::Warning),
              std::vector<std::string>{"cars/strip.gltf: meshes[0].primitives[1]: mode 3 is not a triangle list, primitive skipped"});
    std::filesystem::remove_all(root);
}

// Takes the base by value, so the caller's object stays as it was. Only top-level keys are
// replaced: With(clip, {{"times", {1, 0}}}) swaps the whole list of times and keeps the rest.
nlohmann::json With(nlohmann::json base, const nlohmann::json& change) {
    base.update(change);
    return base;
}

// Data files of the render kinds: what cannot be drawn as written is refused with the place.
TEST_F(RenderLoaders, DataFilesThatCannotBeDrawnAsWrittenAreRefused) {
    using nlohmann::json;
    // A valid clip to start from: 2 times with 3 components need 6 values. Each failing clip case
    // changes one field of it, so the error can only come from that field.
    const json clip = {{"path", "Door"}, {"property", "localPosition"}, {"components", 3},
                       {"times", {0, 1}}, {"values", {0, 0, 0, 1, 0, 0}}};
    struct Case {
        const char* what;
        json file;
        const char* error;  // start of the error; empty: loads
    };
    // The rectangles are x, y, width and height: [8, 0, 16, 16] reaches x = 24 in a texture 16
    // wide and is refused, while [0, 0, 16, 16] fills it exactly and loads.
    const Case cases[] = {
        {"texture declaring a size", {{"type", "Texture"}, {"fields", {{"width", 100000}, {"height", 100000}}}},
         "x.asset.json: at /fields/width: expected pixel data for a 100000 x 100000 texture, got none"},
        {"texture without anything", {{"type", "Texture"}, {"fields", json::object()}},
         "x.asset.json: at /fields: expected pixel data for a 0 x 0 texture, got none"},
        {"mesh", {{"type", "Mesh"}, {"fields", json::object()}}, "x.asset.json: at /fields: expected a mesh with vertices"},
        {"model", {{"type", "Model"}, {"fields", json::object()}}, "x.asset.json: at /fields: expected a model with objects"},
        {"sprite", {{"type", "Sprite"}, {"fields", {{"texture", "ui/panel.png"}, {"rect", {0, 0, 16, 16}}}}}, ""},
        {"sprite without a texture", {{"type", "Sprite"}, {"fields", {{"rect", {0, 0, 16, 16}}}}},
         "x.asset.json: at /fields/texture: expected a texture"},
        {"sprite past its texture", {{"type", "Sprite"}, {"fields", {{"texture", "ui/panel.png"}, {"rect", {8, 0, 16, 16}}}}},
         "x.asset.json: at /fields/rect: expected a rectangle of positive size inside the 16 x 16 texture, got [8, 0, 16, 16]"},
        {"sprite of no size", {{"type", "Sprite"}, {"fields", {{"texture", "ui/panel.png"}}}},
         "x.asset.json: at /fields/rect: expected a rectangle of positive size inside the 16 x 16 texture, got [0, 0, 0, 0]"},
        {"sprite scale", {{"type", "Sprite"}, {"fields", {{"texture", "ui/panel.png"}, {"rect", {0, 0, 16, 16}}, {"pixelsPerUnit", 0}}}},
         "x.asset.json: at /fields/pixelsPerUnit: expected a positive number, got 0"},
        {"clip", {{"type", "AnimationClip"}, {"fields", {{"length", 1}, {"curves", {clip}}}}}, ""},
        {"clip property", {{"type", "AnimationClip"}, {"fields", {{"curves", {With(clip, {{"property", "position"}})}}}}},
         "x.asset.json: at /fields/curves/0/property: expected \"localPosition\", \"localRotation\", \"localScale\" or \"weights\", got \"position\""},
        {"clip interpolation", {{"type", "AnimationClip"}, {"fields", {{"curves", {With(clip, {{"interpolation", "smooth"}})}}}}},
         "x.asset.json: at /fields/curves/0/interpolation: expected \"linear\", \"step\" or \"cubic\", got \"smooth\""},
        {"clip times", {{"type", "AnimationClip"}, {"fields", {{"curves", {With(clip, {{"times", {1, 0}}})}}}}},
         "x.asset.json: at /fields/curves/0/times: expected times that do not decrease"},
        {"clip value count", {{"type", "AnimationClip"}, {"fields", {{"curves", {With(clip, {{"values", {0, 0, 0}}})}}}}},
         "x.asset.json: at /fields/curves/0/values: expected 6 values (2 keys of 3), got 3"},
        {"clip components", {{"type", "AnimationClip"}, {"fields", {{"curves", {With(clip, {{"components", 0}})}}}}},
         "x.asset.json: at /fields/curves/0/components: expected 3 components for \"localPosition\", got 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        try {
            // The result is ignored; what counts is whether a LoadError is thrown. Any other
            // exception is not caught here and fails the test.
            DataAssetFile::Build(c.file, "x.asset.json", &store);
        } catch (const LoadError& e) {
            error = e.what();
        }
        if (*c.error == 0) {
            EXPECT_EQ(error, "");
        } else {
            // Compares only the beginning, so a message may go on with further detail after the
            // expected text.
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        }
    }
    // The shipped sprites pass.
    std::string error;
    EXPECT_TRUE(store.Load<Sprite>("ui/tile-red.asset.json", error)) << error;
}

}  // namespace
}  // namespace showroom
