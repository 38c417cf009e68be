// Loading a 5,000-object scene file: parsing the JSON, building the detached hierarchy through
// the registry, attaching it (Awake/OnEnable), and instantiating the same hierarchy as a template.
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/io/JsonText.h"
#include "engine/io/SceneFile.h"
#include "tests/engine/io/SampleTypes.h"

using namespace showroom;

namespace {

constexpr int OBJECTS = 5000;
constexpr int PER_ROOT = 100;

// 50 roots of 100 objects (a chain of parents 10 deep per group of 10), each with a transform
// and a Probe holding references, a list, a record, an enum and a listener.
std::string MakeScene(bool oneRoot) {
  std::string s = "{ \"objects\": [\n";
  if (oneRoot) s += "{ \"id\": 1000000, \"name\": \"All\" },\n";
  for (int i = 0; i < OBJECTS; ++i) {
    const int id = i * 2 + 1;
    std::string parent;
    if (i % PER_ROOT != 0) parent = std::to_string(i % 10 == 0 ? (i - i % PER_ROOT) * 2 + 1 : id - 2);
    else if (oneRoot) parent = "1000000";
    s += "{ \"id\": " + std::to_string(id) + ", \"name\": \"Object " + std::to_string(i) + "\"";
    if (!parent.empty()) s += ", \"parent\": " + parent;
    s += ", \"transform\": { \"position\": [" + std::to_string(i) + ", 1.5, -2], \"euler\": [0, 45, 0] }";
    s += ", \"components\": [ { \"id\": " + std::to_string(id + 1) + ", \"type\": \"Probe\", \"fields\": { ";
    s += "\"count\": " + std::to_string(i) + ", \"speed\": 0.25, \"label\": \"probe\", \"v3\": [1, 2, 3], ";
    s += "\"other\": " + std::to_string(parent.empty() ? id : std::stoi(parent)) + ", ";
    s += "\"weights\": [0.1, 0.2, 0.3], \"range\": { \"min\": 1, \"mode\": \"Slow\" }, \"mode\": \"Fast\", ";
    s += "\"onClick\": [ { \"target\": " + std::to_string(id + 1) + ", \"operation\": \"Hit\" } ] } } ] }";
    s += i + 1 < OBJECTS ? ",\n" : "\n";
  }
  return s + "] }\n";
}

const std::string& SceneText() {
  static const std::string text = MakeScene(false);
  return text;
}

void Setup() {
  Log::SetConsoleEnabled(false);
  sample::RegisterSampleTypes();
  sample::Probe::countOnAwake = false;
}

void BM_ParseJson(benchmark::State& state) {
  Setup();
  for (auto _ : state) benchmark::DoNotOptimize(JsonText::Parse(SceneText(), "bench.scene.json"));
  state.SetLabel(std::to_string(SceneText().size() / 1024) + " KiB");
}
BENCHMARK(BM_ParseJson)->Unit(benchmark::kMillisecond);

void BM_BuildDetached(benchmark::State& state) {
  Setup();
  const auto doc = JsonText::Parse(SceneText(), "bench.scene.json");
  for (auto _ : state) benchmark::DoNotOptimize(SceneFile::Build(doc, "bench.scene.json", nullptr));
}
BENCHMARK(BM_BuildDetached)->Unit(benchmark::kMillisecond);

// Text to a running scene: parse, build, attach (Awake/OnEnable of 5,000 components), unload.
void BM_LoadScene(benchmark::State& state) {
  Setup();
  for (auto _ : state) {
    Scene scene("bench");
    Scene::SetActive(&scene);
    SceneFile::AttachTo(scene, SceneFile::Parse(SceneText(), "bench.scene.json", nullptr));
    benchmark::DoNotOptimize(scene.ObjectCount());
    Scene::SetActive(nullptr);
  }
}
BENCHMARK(BM_LoadScene)->Unit(benchmark::kMillisecond);

// The same objects as one template, instantiated into a scene (clone + remap + attach).
void BM_InstantiateTemplate(benchmark::State& state) {
  Setup();
  auto roots = SceneFile::Parse(MakeScene(true), "bench.template.json", nullptr);
  Template tmpl(std::move(roots.front()));
  for (auto _ : state) {
    Scene scene("bench");
    Scene::SetActive(&scene);
    benchmark::DoNotOptimize(scene.Instantiate(*tmpl.Root()));
    Scene::SetActive(nullptr);
  }
}
BENCHMARK(BM_InstantiateTemplate)->Unit(benchmark::kMillisecond);

void BM_SaveScene(benchmark::State& state) {
  Setup();
  Scene scene("bench");
  Scene::SetActive(&scene);
  SceneFile::AttachTo(scene, SceneFile::Parse(SceneText(), "bench.scene.json", nullptr));
  for (auto _ : state) benchmark::DoNotOptimize(SceneFile::Write(scene));
  Scene::SetActive(nullptr);
}
BENCHMARK(BM_SaveScene)->Unit(benchmark::kMillisecond);

}  // namespace
