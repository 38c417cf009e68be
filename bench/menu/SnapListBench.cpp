// One 30 Hz frame of a menu list gliding to an element: 24 option buttons that fade (one- or
// two-sided), the list's movement step, its value-changed fading, the event system and the UI
// layout pass, without drawing.
#include <string>

#include <benchmark/benchmark.h>

#include "app/RegisterSystemTypes.h"
#include "engine/core/Action.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRuntime.h"
#include "menu/FadebleButton.h"
#include "menu/ScrollRectEx.h"
#include "menu/ScrollRectSnap.h"

namespace {

using namespace showroom;

constexpr int kElements = 24;
constexpr float kStep = 400.f;

struct Rig {
  FrameLoop loop;
  Input input;
  std::unique_ptr<UiRuntime> ui;
  ScrollRectSnap* snap = nullptr;
  RectTransform* content = nullptr;

  RectTransform* Rect(const std::string& name, RectTransform* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
    auto* rt = loop.scene().CreateObject(name, parent)->AddComponent<RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
  }

  explicit Rig(bool doubleSide) {
    Log::SetConsoleEnabled(false);
    RegisterSystemTypes();
    Screen::SetSize(2560, 1440);
    Input::SetCurrent(&input);
    ui = std::make_unique<UiRuntime>(loop);
    Scene& s = loop.scene();
    SceneObject* c = s.CreateObject("Canvas");
    auto* canvas = c->AddComponent<Canvas>();
    c->AddComponent<CanvasScaler>();
    c->AddComponent<GraphicRaycaster>();
    s.CreateObject("EventSystem")->AddComponent<EventSystem>();
    loop.Tick(1.f / 30.f);

    // list > viewport > (content, centre marker), as the menu's group lists are built.
    RectTransform* list = Rect("list", canvas->rectTransform(), {0.5f, 0.5f}, {0, 0}, {1200, 400});
    list->gameObject()->AddComponent<Image>();
    auto* scroll = list->gameObject()->AddComponent<ScrollRectEx>();
    scroll->vertical = false;
    scroll->inertia = false;
    RectTransform* viewport = Rect("viewport", list, {0.5f, 0.5f}, {0, 0}, {1200, 400});
    content = Rect("content", viewport, {0.f, 0.5f}, {0, 0}, {kStep * kElements, 400});
    Rect("centre", viewport, {0.5f, 0.5f}, {0, 0}, {10, 10});
    scroll->viewport = viewport;
    scroll->content = content;
    for (int i = 0; i < kElements; ++i) {
      RectTransform* e = Rect("option" + std::to_string(i), content, {0.f, 0.5f}, {kStep * i, 0}, {360, 360});
      e->gameObject()->AddComponent<Image>();
      e->gameObject()->AddComponent<Button>();
      e->gameObject()->AddComponent<FadebleButton>();
    }
    snap = list->gameObject()->AddComponent<ScrollRectSnap>();
    snap->step = kStep;
    snap->doubleSideFade = doubleSide;
    snap->SetActionOnSnap(Action<int>([](int) {}));
    scroll->onValueChanged.AddListener(Action<>::Of(snap, &ScrollRectSnap::OnBeingMoved));
    snap->InitFadableObjects();
    loop.Tick(1.f / 30.f);
  }
  ~Rig() {
    ui.reset();
    Input::SetCurrent(nullptr);
  }
};

// Every frame the list is let go a little past an element, so each measured frame glides,
// moves the content and fades all 24 buttons.
void BM_SnapListGlideFrame(benchmark::State& state) {
  Rig rig(state.range(0) != 0);
  PointerEventData e;
  int frame = 0;
  for (auto _ : state) {
    int k = 3 + (frame++ % 16);
    rig.content->SetAnchoredPosition({-kStep * float(k) - 170.f, 0.f});
    rig.snap->OnEndDrag(e);
    rig.loop.Tick(1.f / 30.f);
    benchmark::DoNotOptimize(rig.content->anchoredPosition());
  }
}
BENCHMARK(BM_SnapListGlideFrame)->Arg(0)->Arg(1)->ArgName("doubleSide")->Unit(benchmark::kMicrosecond);

// The same frame with the list at rest: what the gliding and fading add.
void BM_SnapListIdleFrame(benchmark::State& state) {
  Rig rig(false);
  for (auto _ : state) rig.loop.Tick(1.f / 30.f);
}
BENCHMARK(BM_SnapListIdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
