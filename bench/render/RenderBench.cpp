// Frame time of the demo scene on Filament at 1280x720, and the cost of syncing 1,000 mesh
// renderers whose materials all change in one frame. Starts a private Xvfb when there is no
// display.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/io/AssetStore.h"
#include "engine/io/SceneFile.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/render/RenderLoaders.h"
#include "engine/render/Screen.h"
#include "engine/render/filament/FilamentBackend.h"
#include "tests/engine/render/filament/XvfbServer.h"

namespace showroom {
namespace {

struct World {
    std::unique_ptr<test::XvfbServer> xvfb;
    std::unique_ptr<FrameLoop> loop;
    std::unique_ptr<AssetStore> store;
    std::unique_ptr<FilamentBackend> backend;
    std::string error;

    static World& Get() {
        static World w;
        return w;
    }

    World() {
        Log::SetConsoleEnabled(false);
        RegisterRenderTypes();
        if (!std::getenv("DISPLAY")) {
            xvfb = std::make_unique<test::XvfbServer>();
            if (!xvfb->IsRunning()) {
                error = xvfb->GetError();
                return;
            }
            setenv("DISPLAY", xvfb->GetDisplay().c_str(), 1);
        }
        loop = std::make_unique<FrameLoop>();
        store = std::make_unique<AssetStore>(SHOWROOM_DATA_DIR);
        RegisterRenderLoaders(*store);
        DeviceOptions options;
        options.width = 1280;
        options.height = 720;
        Screen::SetSize(1280, 720);
        backend = FilamentBackend::Create(options, error);
        if (backend && !backend->LoadStudioEnvironment(SHOWROOM_DATA_DIR, error)) backend.reset();
    }
};

void DemoSceneFrame(benchmark::State& state, bool readBack) {
    World& w = World::Get();
    if (!w.backend) return state.SkipWithError(w.error.c_str());
    Scene scene("demo");
    std::string error;
    if (!SceneFile::Load(*w.store, "scenes/demo-model.scene.json", scene, error)) return state.SkipWithError(error.c_str());
    Scene* previous = Scene::Active();
    Scene::SetActive(&scene);
    for (int i = 0; i < 3; ++i) w.backend->ReadPixels(scene);  // uploads and shader warm-up
    int64_t skipped = 0;
    for (auto _ : state) {
        if (readBack) {
            benchmark::DoNotOptimize(w.backend->ReadPixels(scene));
        } else {
            // Filament refuses a frame while the previous ones are still being drawn; a host
            // tries again next tick, so count the time to one frame that was drawn.
            while (!w.backend->Render(scene)) ++skipped;
        }
    }
    state.counters["refusedPerFrame"] = double(skipped) / double(state.iterations());
    state.counters["renderables"] = double(w.backend->stats().renderables);
    Scene::SetActive(previous);
}

// Render: what a window host pays per frame (Filament may drop a frame when the GPU lags).
void BM_DemoScene1280x720_Render(benchmark::State& state) { DemoSceneFrame(state, false); }
// ReadPixels waits for the finished frame: what a headless screenshot run pays.
void BM_DemoScene1280x720_ReadPixels(benchmark::State& state) { DemoSceneFrame(state, true); }
BENCHMARK(BM_DemoScene1280x720_Render)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DemoScene1280x720_ReadPixels)->Unit(benchmark::kMillisecond)->UseRealTime();

struct ThousandRenderers {
    Scene scene{"thousand"};
    std::shared_ptr<Mesh> quad = std::make_shared<Mesh>(*Mesh::Cube());
    std::shared_ptr<Material> shared = std::make_shared<Material>(Shader::Find("Showroom/BakedLit"), "Body_Paint");
    std::vector<MeshRenderer*> renderers;
    std::vector<Material*> copies;

    ThousandRenderers() {
        for (int i = 0; i < 1000; ++i) {
            SceneObject* o = scene.CreateObject("r" + std::to_string(i));
            o->transform()->SetPosition({float(i % 40) - 20.0f, float(i / 40) * 0.5f, 30.0f});
            o->transform()->SetLocalScale(glm::vec3(0.3f));
            auto* r = o->AddComponent<MeshRenderer>();
            r->mesh = quad.get();
            r->SetSharedMaterials({shared.get()});
            renderers.push_back(r);
            copies.push_back(r->materials()[0].Get());  // each renderer has its own copy
        }
    }
};

// Draws until a frame is accepted. Set-up work stays out of the timed loop, and the engine's
// command buffer drains only on frames (thousands of syncs with none in between crash it).
void Settle(FilamentBackend& backend, Scene& scene) {
    while (!backend.Render(scene)) {
    }
}

// One frame's sync after every renderer's material changed: 1,000 instance uploads.
void BM_Sync1000RenderersAllMaterialsChanged(benchmark::State& state) {
    World& w = World::Get();
    if (!w.backend) return state.SkipWithError(w.error.c_str());
    Scene empty("empty");
    {
        ThousandRenderers t;
        Settle(*w.backend, t.scene);
        float v = 0.0f;
        for (auto _ : state) {
            v = v > 0.5f ? 0.0f : v + 0.01f;
            for (Material* m : t.copies) m->SetFloat("_LMLerp", v);
            w.backend->Sync(t.scene);
        }
        state.counters["uploads"] = double(w.backend->stats().materialUploads);
    }
    Settle(*w.backend, empty);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Sync1000RenderersAllMaterialsChanged)->Unit(benchmark::kMicrosecond);

// The same frame with nothing changed: the floor cost of walking 1,000 renderers.
void BM_Sync1000RenderersUnchanged(benchmark::State& state) {
    World& w = World::Get();
    if (!w.backend) return state.SkipWithError(w.error.c_str());
    Scene empty("empty");
    {
        ThousandRenderers t;
        Settle(*w.backend, t.scene);
        for (auto _ : state) w.backend->Sync(t.scene);
        state.counters["uploads"] = double(w.backend->stats().materialUploads);
    }
    Settle(*w.backend, empty);
}
BENCHMARK(BM_Sync1000RenderersUnchanged)->Unit(benchmark::kMicrosecond);

// The render-model side of the same change as the system does it: read the renderer's own
// materials, set the weight, write the array back (no backend).
void BM_PerInstanceEdit1000Renderers(benchmark::State& state) {
    RegisterRenderTypes();
    ThousandRenderers t;
    float v = 0.0f;
    for (auto _ : state) {
        v = v > 0.5f ? 0.0f : v + 0.01f;
        for (MeshRenderer* r : t.renderers) {
            std::vector<Ref<Material>> slots = r->materials();
            for (auto& m : slots)
                if (m->HasProperty("_LMLerp")) m->SetFloat("_LMLerp", v);
            r->SetMaterials(std::move(slots));
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_PerInstanceEdit1000Renderers)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace showroom
