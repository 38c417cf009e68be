// Instantiate of a 1,000-object template (a tree of depth 3 with a component per object) into a
// scene, then destroying the copy.
#include <benchmark/benchmark.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/RegisterCoreTypes.h"
#include "engine/core/TypeRegistry.h"

namespace {

using namespace showroom;

// Times the copying of a detached object tree whose components each hold a reference to the object
// above them, so a copy has links to carry over as well as plain values. The tree is built once,
// outside the timed loop, and its component type is registered before the first copy.
class Linked : public Component {
 public:
  Ref<SceneObject> target;
  int value = 0;
};

std::unique_ptr<SceneObject> BuildTemplate(int objects) {
  auto root = std::make_unique<SceneObject>("root");
  std::vector<SceneObject*> level{root.get()};
  int made = 1;
  // The root counts as the first object, so 1,000 objects fall into levels of 1, 10, 100 and 889,
  // the last cut short by the inner check on made.
  while (made < objects) {
    std::vector<SceneObject*> next;
    for (SceneObject* parent : level) {
      for (int k = 0; k < 10 && made < objects; ++k, ++made) {
        auto child = std::make_unique<SceneObject>("child");
        auto* l = child->AddComponent<Linked>();
        l->target = parent;
        // Taken before the move below, which leaves child empty.
        SceneObject* raw = child.get();
        Scene::AppendDetachedChild(*parent, std::move(child));
        next.push_back(raw);
      }
    }
    level = next;
  }
  return root;
}

void BM_Instantiate(benchmark::State& state) {
  RegisterCoreTypes();
  // The library may call this function several times in one process, so the type is registered
  // only if it is not found.
  if (!TypeRegistry::Get().Find<Linked>())
    Register<Linked>("BenchLinked").Base<Component>().Field("target", &Linked::target).Field("value", &Linked::value);
  FrameLoop loop;
  auto tmpl = BuildTemplate(int(state.range(0)));
  for (auto _ : state) {
    SceneObject* copy = loop.scene().Instantiate(*tmpl);
    benchmark::DoNotOptimize(copy);
    state.PauseTiming();
    loop.scene().DestroyImmediate(copy);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_Instantiate)->Arg(1000)->Unit(benchmark::kMicrosecond);
