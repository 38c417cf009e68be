// One frame of the orbit camera with two touches on the screen (pinch, pan and placement all
// run), on its own and with a 200-element screen canvas for its every-frame UI test.
#include <benchmark/benchmark.h>

#include "app/RegisterSystemTypes.h"
#include "camera/CameraCtrl.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

using namespace showroom;

struct Rig {
  FrameLoop loop;
  Input input;
  CameraCtrl* ctrl = nullptr;

  explicit Rig(int uiElements) {
    Log::SetConsoleEnabled(false);
    RegisterSystemTypes();
    Screen::SetSize(1280, 720);
    Scene& s = loop.scene();
    if (uiElements > 0) {
      SceneObject* c = s.CreateObject("Canvas");
      c->AddComponent<Canvas>();
      c->AddComponent<GraphicRaycaster>();
      auto* canvas = c->GetComponent<RectTransform>();
      for (int i = 0; i < uiElements; ++i) {
        SceneObject* o = s.CreateObject("Button", canvas);
        auto* rt = o->AddComponent<RectTransform>();
        rt->SetSizeDelta({40, 25});
        // A grid along the top edge; the fingers are below it.
        rt->SetAnchoredPosition({-600.f + 60.f * float(i % 20), 340.f - 30.f * float(i / 20)});
        o->AddComponent<Image>();
      }
      s.CreateObject("EventSystem")->AddComponent<EventSystem>();
    }
    SceneObject* target = s.CreateObject("Car");
    target->transform()->SetPosition({0.f, 0.7f, 0.f});
    SceneObject* cam = s.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    ctrl = cam->AddComponent<CameraCtrl>();
    ctrl->target = target->transform();
    ctrl->canDisplace = true;
    ctrl->Start();
    Input::SetCurrent(&input);
    loop.Tick(1.f / 30.f);
    // Two fingers down, then both moved: the touch list stays in this state for every frame.
    input.BeginFrame({InputEvent::PointerDown(0, {500, 300}), InputEvent::PointerDown(1, {700, 300})});
    ctrl->Update();
    input.BeginFrame({InputEvent::PointerMove(0, {490, 295}), InputEvent::PointerMove(1, {720, 305})});
    Time::deltaTime = 1.f / 30.f;
  }
  ~Rig() { Input::SetCurrent(nullptr); }
};

void BM_CameraCtrlFrameTwoTouches(benchmark::State& state) {
  Rig rig(int(state.range(0)));
  for (auto _ : state) {
    rig.ctrl->Update();
    benchmark::DoNotOptimize(rig.ctrl->distance);
  }
}
BENCHMARK(BM_CameraCtrlFrameTwoTouches)->Arg(0)->Arg(200)->ArgName("uiElements");

}  // namespace
