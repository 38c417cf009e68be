// Layout rebuild of a canvas with 2,000 elements (1,000 rows of an image and a text label in a
// vertical layout group inside a scroll-list-like content rect), and a UI ray cast through it.
#include <benchmark/benchmark.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUiTypes.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

using namespace showroom;

// Scene shared by both benchmarks: one canvas with a ray caster, an event system and a vertical
// list. The scene comes from the loop, so the two pointers are good only while this object lives.
struct Menu {
  FrameLoop loop;
  RectTransform* canvas = nullptr;
  RectTransform* content = nullptr;

  explicit Menu(int rows) {
    Log::SetConsoleEnabled(false);
    RegisterUiTypes();
    // The size is set before the canvas exists, so the first layout already works with 2560x1440.
    Screen::SetSize(2560, 1440);
    Scene& s = loop.scene();
    SceneObject* c = s.CreateObject("Canvas");
    c->AddComponent<Canvas>();
    c->AddComponent<CanvasScaler>();
    c->AddComponent<GraphicRaycaster>();
    canvas = c->GetComponent<RectTransform>();
    s.CreateObject("EventSystem")->AddComponent<EventSystem>();
    SceneObject* list = s.CreateObject("Content", canvas);
    content = list->AddComponent<RectTransform>();
    // Anchors at opposite corners tie the content to the whole canvas area.
    content->SetAnchors({0, 0}, {1, 1});
    auto* v = list->AddComponent<VerticalLayoutGroup>();
    v->spacing = 8;
    // Each pass adds one icon and one label, so 1,000 rows give the 2,000 elements in the
    // benchmark names; the row objects are not counted.
    for (int i = 0; i < rows; ++i) {
      SceneObject* row = s.CreateObject("Row", content);
      row->AddComponent<RectTransform>();
      auto* h = row->AddComponent<HorizontalLayoutGroup>();
      h->spacing = 16;
      SceneObject* icon = s.CreateObject("Icon", row->transform());
      icon->AddComponent<RectTransform>()->SetSizeDelta({64, 64});
      icon->AddComponent<Image>();
      SceneObject* label = s.CreateObject("Label", row->transform());
      label->AddComponent<RectTransform>();
      auto* t = label->AddComponent<Text>();
      t->text = "Option " + std::to_string(i);
      t->fontSize = 32;
    }
    // One frame runs here, outside the timed loops, so its work is not charged to the first
    // iteration.
    loop.Tick(1.f / 30.f);
  }
};

void BM_LayoutRebuild2000Elements(benchmark::State& state) {
  Menu m(1000);
  for (auto _ : state) {
    LayoutRebuilder::ForceRebuildLayoutImmediate(m.content);
    // The rebuild hands back no result, so this makes the compiler treat its memory writes as
    // seen.
    benchmark::ClobberMemory();
  }
}

void BM_UiRaycast2000Elements(benchmark::State& state) {
  Menu m(1000);
  // Must come after the Menu, which creates the event system.
  EventSystem* es = EventSystem::current();
  for (auto _ : state) {
    // 40 pixels in from the left and 40 short of the 1440 screen height.
    auto hits = es->RaycastAll(glm::vec2(40.f, 1400.f));
    benchmark::DoNotOptimize(hits);
  }
}

}  // namespace

BENCHMARK(BM_LayoutRebuild2000Elements)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UiRaycast2000Elements)->Unit(benchmark::kMicrosecond);
