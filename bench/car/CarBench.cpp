// The product car on Filament at 1280x720: its package loaded to the first drawn, finished frame,
// and an exterior colour change on it (the preset through CarObject, the panel colour applied
// again as the option panels do, the baked light following) up to the drawn, finished frame.
// Falls back to the test car while the product car is not there. Starts a private Xvfb when there
// is no display.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "car/RegisterCarAnimationTypes.h"
#include "car/RegisterCarAudioTypes.h"
#include "car/RegisterMovingPartTypes.h"
#include "car/RegisterTouchPickingTypes.h"
#include "config/BasicCarPreset.h"
#include "config/CarObject.h"
#include "config/PresetGroups.h"
#include "config/RegisterConfigTypes.h"
#include "engine/anim/RegisterAnimTypes.h"
#include "engine/audio/AudioLoaders.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Transform.h"
#include "engine/io/AssetStore.h"
#include "engine/io/Template.h"
#include "engine/platform/TestHarness.h"
#include "engine/render/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderLoaders.h"
#include "engine/render/Screen.h"
#include "engine/render/filament/FilamentBackend.h"
#include "tests/engine/render/filament/XvfbServer.h"

namespace showroom {
namespace {

std::string CarTemplate() {
    const char* product = "cars/aurelia/aurelia.template.json";
    if (std::filesystem::exists(std::filesystem::path(SHOWROOM_DATA_DIR) / product)) return product;
    return "cars/testcar/testcar.template.json";
}

// One host for every benchmark: display, backend and studio (the studio's load also makes the
// materials' programs ready, as the app's start-up does).
struct World {
    std::unique_ptr<test::XvfbServer> xvfb;
    std::unique_ptr<TestHarness> harness;
    std::unique_ptr<FilamentBackend> backend;
    std::string error;

    static World& Get() {
        static World w;
        return w;
    }

    World() {
        Log::SetConsoleEnabled(false);
        RegisterConfigTypes();
        RegisterTouchPickingTypes();
        RegisterMovingPartTypes();
        RegisterCarAudioTypes();
        RegisterCarAnimationTypes();
        if (!std::getenv("DISPLAY")) {
            xvfb = std::make_unique<test::XvfbServer>();
            if (!xvfb->IsRunning()) {
                error = xvfb->GetError();
                return;
            }
            setenv("DISPLAY", xvfb->GetDisplay().c_str(), 1);
        }
        harness = std::make_unique<TestHarness>();
        Scene::SetActive(&harness->scene());
        DeviceOptions options;
        options.width = 1280;
        options.height = 720;
        Screen::SetSize(1280, 720);
        backend = FilamentBackend::Create(options, error);
        if (backend && !backend->LoadStudioEnvironment(SHOWROOM_DATA_DIR, error)) backend.reset();
        if (!backend) return;
        // The sun and a camera; the camera is put in front of the car once it is loaded.
        SceneObject* sun = harness->scene().CreateObject("Sun");
        sun->transform()->SetRotation(math::Euler(50.0f, -30.0f, 0.0f));
        sun->AddComponent<Light>();
        SceneObject* cam = harness->scene().CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
    }

    Scene& scene() { return harness->scene(); }

    // Draws a frame and waits until the GL has finished it (Filament may refuse a frame while
    // earlier ones are in flight: tried again).
    bool DrawFinished() {
        for (int attempt = 0; attempt < 10; ++attempt) {
            const bool drawn = backend->Render(scene());
            backend->device().Finish();
            if (drawn) return true;
        }
        return false;
    }
};

// The three-quarter front view a person first sees, framing the car's bounds.
void FrameCar(Scene& scene, SceneObject& car) {
    Bounds bounds;
    for (MeshRenderer* r : car.GetComponentsInChildren<MeshRenderer>()) bounds.Encapsulate(r->bounds());
    Camera* cam = scene.FindObjectOfType<Camera>();
    if (!cam || bounds.empty) return;
    const float radius = std::max(glm::length(bounds.extents()), 0.01f);
    cam->fieldOfView = 30.0f;
    const glm::vec3 direction = glm::normalize(glm::vec3(-0.6f, 0.35f, 1.0f));
    const float distance = radius / std::sin(glm::radians(cam->fieldOfView) * 0.5f);
    const glm::vec3 position = bounds.center() + direction * distance;
    cam->transform()->SetPositionAndRotation(position, math::LookRotation(bounds.center() - position));
    cam->nearClipPlane = std::max(distance - radius * 2.0f, distance * 0.01f);
    cam->farClipPlane = distance + radius * 4.0f;
}

struct LoadedCar {
    std::unique_ptr<AssetStore> store;
    std::shared_ptr<Template> tmpl;
    SceneObject* root = nullptr;
    CarObject* car = nullptr;
};

// Reads the package through a fresh store (nothing cached) and puts the car in the scene.
bool LoadCar(World& w, LoadedCar& out, std::string& error) {
    out.store = std::make_unique<AssetStore>(SHOWROOM_DATA_DIR);
    RegisterRenderLoaders(*out.store);
    RegisterAudioLoaders(*out.store);
    RegisterAnimLoaders(*out.store);
    out.tmpl = out.store->Load<Template>(CarTemplate(), error);
    if (!out.tmpl || !out.tmpl->Root()) return false;
    out.root = w.scene().Instantiate(*out.tmpl->Root());
    if (!out.root) {
        error = "the car template did not instantiate";
        return false;
    }
    out.car = out.root->GetComponentInChildren<CarObject>(true);
    if (!out.car) {
        error = "the car has no CarObject";
        return false;
    }
    FrameCar(w.scene(), *out.root);
    return true;
}

void Unload(World& w, LoadedCar& car) {
    if (car.root) w.scene().DestroyImmediate(car.root);
    car = LoadedCar{};
    w.DrawFinished();  // lets the device drop the car's objects
}

void CountCar(benchmark::State& state, const SceneObject& root) {
    double triangles = 0, renderers = 0;
    std::set<const Material*> materials;
    for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>()) {
        if (!r->IsActiveAndEnabled() || !r->mesh) continue;
        ++renderers;
        triangles += double(r->mesh->indices.size() / 3);
        for (const auto& m : r->sharedMaterials())
            if (m) materials.insert(m.Get());
    }
    state.counters["triangles"] = triangles;
    state.counters["renderers"] = renderers;
    state.counters["materials"] = double(materials.size());
}

// From reading the package to the end of the first frame drawn with the car.
void BM_CarLoadToFirstFrame(benchmark::State& state) {
    World& w = World::Get();
    if (!w.backend) return state.SkipWithError(w.error.c_str());
    for (auto _ : state) {
        LoadedCar car;
        std::string error;
        if (!LoadCar(w, car, error)) return state.SkipWithError(error.c_str());
        if (!w.DrawFinished()) return state.SkipWithError("the first frame was not drawn");
        state.PauseTiming();
        CountCar(state, *car.root);
        Unload(w, car);
        state.ResumeTiming();
    }
    state.SetLabel(CarTemplate());
}
BENCHMARK(BM_CarLoadToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);

struct ColourChange {
    LoadedCar car;
    std::vector<BasicCarPreset*> colours;
    std::string error;

    explicit ColourChange(World& w) {
        if (!LoadCar(w, car, error)) return;
        colours = car.car->GetCarPartsPreset(PresetGroups::CAR_EXTERIOR_COLOR);
        if (colours.size() < 2) error = "the car offers fewer than two exterior colours";
        for (int i = 0; i < 3; ++i) w.DrawFinished();
    }
    // The option panels' click: the colour, then the current panel colour again.
    void Apply(size_t i) {
        car.car->ActivatePreset(colours[i % colours.size()]);
        if (BasicCarPreset* panel = car.car->GetCurrentConfigurationItem(PresetGroups::PANEL_COLOR))
            car.car->ActivatePreset(panel);
    }
};

// A colour change with its frame: from the call to the drawn, finished frame.
void BM_CarExteriorColourChange(benchmark::State& state) {
    World& w = World::Get();
    if (!w.backend) return state.SkipWithError(w.error.c_str());
    ColourChange c(w);
    if (!c.error.empty()) return state.SkipWithError(c.error.c_str());
    size_t i = 1;
    for (auto _ : state) {
        c.Apply(i++);
        if (!w.DrawFinished()) return state.SkipWithError("a frame was not drawn");
    }
    CountCar(state, *c.car.root);
    state.counters["colours"] = double(c.colours.size());
    Unload(w, c.car);
}
BENCHMARK(BM_CarExteriorColourChange)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same change without the frame: the presets applied and the backend's push of what changed.
void BM_CarExteriorColourChangeCpu(benchmark::State& state) {
    World& w = World::Get();
    if (!w.backend) return state.SkipWithError(w.error.c_str());
    ColourChange c(w);
    if (!c.error.empty()) return state.SkipWithError(c.error.c_str());
    size_t i = 1;
    for (auto _ : state) {
        c.Apply(i++);
        w.backend->Sync(w.scene());
        // The engine's command buffer drains only on frames: one now and then, not timed.
        if (i % 16 == 0) {
            state.PauseTiming();
            w.DrawFinished();
            state.ResumeTiming();
        }
    }
    CountCar(state, *c.car.root);
    Unload(w, c.car);
}
BENCHMARK(BM_CarExteriorColourChangeCpu)->Unit(benchmark::kMicrosecond);

// The frame alone, nothing changed: what a change's frame is compared with.
void BM_CarFrame(benchmark::State& state) {
    World& w = World::Get();
    if (!w.backend) return state.SkipWithError(w.error.c_str());
    ColourChange c(w);
    if (!c.error.empty()) return state.SkipWithError(c.error.c_str());
    for (auto _ : state)
        if (!w.DrawFinished()) return state.SkipWithError("a frame was not drawn");
    Unload(w, c.car);
}
BENCHMARK(BM_CarFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace showroom
