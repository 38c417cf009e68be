#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/RegisterAnimTypes.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/io/JsonText.h"

namespace showroom {
namespace {

// Two layers: a looping base clip (position and rotation, ten linear keys) and an upper layer
// at half weight (cubic Euler angles on a child), as a car part or a menu panel would have.
std::shared_ptr<AnimatorController> TwoLayerController() {
  std::string times, positions, rotations;
  for (int k = 0; k < 10; ++k) {
    const float t = k * 0.1f;
    times += (k ? ", " : "") + std::to_string(t);
    positions += (k ? ", " : "") + std::to_string(t) + ", " + std::to_string(t * t) + ", 0";
    rotations += std::string(k ? ", " : "") + "0, " + std::to_string(std::sin(t * 0.5f)) + ", 0, " + std::to_string(std::cos(t * 0.5f));
  }
  const std::string text = R"({
    "parameters": [ { "name": "IsActive", "type": "bool" } ],
    "clips": {
      "Base": { "curves": [
        { "path": "", "property": "localPosition", "times": [)" + times + "], \"values\": [" + positions + R"(] },
        { "path": "", "property": "localRotation", "times": [)" + times + "], \"values\": [" + rotations + R"(] } ] },
      "Fold": { "curves": [
        { "path": "Arm", "property": "localEulerAngles", "interpolation": "cubic", "times": [0, 1],
          "values": [0,0,0, 0,0,0, 0,90,0,  0,0,0, 0,-70,0, 0,0,0] } ] } },
    "layers": [
      { "name": "Base", "states": [
        { "name": "Base", "clip": "Base", "loop": true, "transitions": [
          { "to": "Still", "duration": 1000, "conditions": [ { "parameter": "IsActive", "mode": "if" } ] } ] },
        { "name": "Still", "clip": "Fold" } ] },
      { "name": "IsActive", "weight": 0.5, "states": [ { "name": "Fold", "clip": "Fold", "loop": true } ] } ] })";
  return AnimatorController::FromJson(JsonText::Parse(text, "bench.controller.json"), "bench.controller.json");
}

// Argument 1: every base layer is in a (long) cross-fade, so two states are sampled there.
void BM_Evaluate100AnimatorsTwoLayersOneFrame(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  RegisterAnimTypes();
  auto controller = TwoLayerController();
  FrameLoop loop;
  for (int i = 0; i < 100; ++i) {
    SceneObject* o = loop.scene().CreateObject("Part " + std::to_string(i));
    loop.scene().CreateObject("Arm", o->transform());
    auto* a = o->AddComponent<Animator>();
    a->controller = controller.get();
    if (state.range(0)) a->SetBool("IsActive", true);
  }
  loop.Tick(1.f / 30.f);  // binds every animator (and starts the cross-fades)
  for (auto _ : state) Animator::EvaluateAll(loop, 1.f / 30.f);
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_Evaluate100AnimatorsTwoLayersOneFrame)->Arg(0)->Arg(1);

}  // namespace
}  // namespace showroom
