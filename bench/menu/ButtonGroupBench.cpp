// The menu's option buttons for 8 groups x 24 presets: one radio step at level 1 (a tap that
// applies, marks and moves the highlight across all 192 members' registry), and the fade
// strategies' work for one list movement of 24 elements.
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/EventManager.h"
#include "app/RegisterSystemTypes.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "menu/ButtonGroupItemUniversal.h"
#include "menu/FadeHandler.h"
#include "menu/FadeHandlerDoubleSide.h"
#include "menu/FadebleButton.h"

namespace {

using namespace showroom;

// Measures two costs of a menu's option rows on a scene built in code: pressing one button among
// 192, and telling a fade strategy that its row has moved. Menu sets up the shared scene and the
// global event manager, and keeps pointers to the options and their fade components by row. The
// tap benchmark goes through the real Button, while the fade benchmark drives a handler directly
// over the first row. The globals are set for the lifetime of one Menu, so two of them must not
// overlap.
constexpr int kGroups = 8;
constexpr int kPresets = 24;
constexpr float kStep = 400.f;

struct Menu {
  FrameLoop loop;
  std::vector<std::vector<ButtonGroupItemUniversal*>> rows;
  std::vector<std::vector<IFadeble*>> fadebles;
  int applied = 0;

  Menu() {
    Log::SetConsoleEnabled(false);
    RegisterSystemTypes();
    Scene& s = loop.scene();
    Scene::SetActive(&s);
    // Cleared before the component below is created, so no pointer left from an earlier scene is
    // still in place.
    EventManager::eventManager = nullptr;
    s.CreateObject("Events")->AddComponent<EventManager>();
    SceneObject* main = s.CreateObject("MainContent");
    for (int g = 0; g < kGroups; ++g) {
      SceneObject* viewport = s.CreateObject("Viewport" + std::to_string(g), main->transform());
      SceneObject* content = s.CreateObject("Content", viewport->transform());
      s.CreateObject("Centre", viewport->transform());
      rows.emplace_back();
      fadebles.emplace_back();
      for (int p = 0; p < kPresets; ++p) {
        SceneObject* o = s.CreateObject("Option", content->transform());
        o->transform()->SetLocalPosition({kStep * p, 0.f, 0.f});
        o->AddComponent<Image>();
        o->AddComponent<Button>();
        s.CreateObject("Highlight", o->transform())->SetActive(false);
        auto* item = o->AddComponent<ButtonGroupItemUniversal>();
        item->buttonGroupId = g;
        // The callback keeps the address of this Menu, so the Menu must stay where it is while its
        // options can be pressed.
        item->SetActivateEvent(Action<>([this] { ++applied; }));
        rows.back().push_back(item);
        fadebles.back().push_back(o->AddComponent<FadebleButton>());
      }
    }
    // Sent only after the last option exists, to put the finished menu at level one before
    // anything is measured.
    EventManager::TriggerEvent("MenuLevelOne");
  }
  ~Menu() {
    // This body runs before loop is destroyed, so the globals are cleared while the scene still
    // exists.
    EventManager::eventManager = nullptr;
    Scene::SetActive(nullptr);
  }
};

void BM_LevelOneTapAmong192Options(benchmark::State& state) {
  Menu m;
  int i = 0;
  for (auto _ : state) {
    // Each press goes to the next row. A row's turn comes round after 8 presses, and its column
    // has then moved by 56 % 24 = 8, so it never gets the same option twice running: row 0 takes
    // columns 0, 8, 16, then 0 again.
    m.rows[i % kGroups][(i * 7) % kPresets]->GetComponent<Button>()->Press();
    ++i;
  }
  benchmark::DoNotOptimize(m.applied);
}
BENCHMARK(BM_LevelOneTapAmong192Options);

template <typename Handler> void BM_FadeOneMove(benchmark::State& state) {
  Menu m;
  Handler handler(m.fadebles[0]);
  Transform* content = m.rows[0][0]->transform()->parent();
  float x = 0.f;
  for (auto _ : state) {
    // Moves left by 37 until the last element's offset of -9200 is reached or passed: -9176 leads
    // to -9213, and the next step returns to 0. As 37 does not divide 400, the stops fall at
    // varying distances from the elements.
    x = x <= -kStep * (kPresets - 1) ? 0.f : x - 37.f;
    content->SetLocalPosition({x, 0.f, 0.f});
    handler.OnMove(x, kStep);
  }
  benchmark::DoNotOptimize(handler.IndexOfElementInTheMiddle());
}
BENCHMARK(BM_FadeOneMove<FadeHandler>)->Name("BM_FadeOneMove/OneSided/24");
BENCHMARK(BM_FadeOneMove<FadeHandlerDoubleSide>)->Name("BM_FadeOneMove/TwoSided/24");

}  // namespace
