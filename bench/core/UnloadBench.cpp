// Unloading a scene of N objects, flat (all roots) or under one parent, with a component each.
// Linear teardown shows as a constant time per object across the sizes.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/RegisterCoreTypes.h"
#include "engine/core/Scene.h"

namespace {

using namespace showroom;

class Counted : public Component {
 public:
  void OnDestroy() override { ++destroyed; }
  static inline long destroyed = 0;
};

void Fill(Scene& scene, int objects, bool underOneParent) {
  Transform* parent = underOneParent ? scene.CreateObject("parent")->transform() : nullptr;
  for (int i = 0; i < objects; ++i) scene.CreateObject("o", parent)->AddComponent<Counted>();
}

void Unload(benchmark::State& state, bool underOneParent) {
  RegisterCoreTypes();
  const int objects = int(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<Scene>("bench");
    Fill(*scene, objects, underOneParent);
    Counted::destroyed = 0;
    state.ResumeTiming();
    scene->Unload();
    benchmark::DoNotOptimize(Counted::destroyed);
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * objects);
}

void BM_UnloadFlat(benchmark::State& state) { Unload(state, false); }
void BM_UnloadOneParent(benchmark::State& state) { Unload(state, true); }

}  // namespace

BENCHMARK(BM_UnloadFlat)->Arg(10000)->Arg(100000)->Arg(500000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnloadOneParent)->Arg(10000)->Arg(100000)->Arg(500000)->Unit(benchmark::kMillisecond);
