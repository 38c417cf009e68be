// One frame-loop tick over N components with empty per-frame and late per-frame operations,
// beside the physical floor: a bare loop of the same two virtual calls over the same objects.
#include <benchmark/benchmark.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"

namespace {

using namespace showroom;

class Empty : public Component {
 public:
  void Update() override {}
  void LateUpdate() override {}
};

struct World {
  FrameLoop loop;
  std::vector<Component*> comps;
  explicit World(int n) {
    for (int i = 0; i < n; ++i) comps.push_back(loop.scene().CreateObject("o")->AddComponent<Empty>());
    loop.Tick(0.01f);  // runs Start once
  }
};

void BM_TickDispatch(benchmark::State& state) {
  World w(int(state.range(0)));
  for (auto _ : state) w.loop.Tick(0.01f);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Bare floor: the two virtual calls per component and nothing else.
void BM_BareVirtualLoop(benchmark::State& state) {
  World w(int(state.range(0)));
  auto& comps = w.comps;
  for (auto _ : state) {
    for (Component* c : comps) c->Update();
    for (Component* c : comps) c->LateUpdate();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_TickDispatch)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_BareVirtualLoop)->Arg(1000)->Arg(10000)->Arg(100000);
