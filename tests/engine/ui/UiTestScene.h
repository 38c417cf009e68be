#pragma once
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputEvent.h"
#include "engine/io/AssetStore.h"
#include "engine/platform/TestHarness.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Gui.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUiTypes.h"
#include "engine/ui/UiRuntime.h"

namespace showroom::testing {

// A 2560x1440 screen (scale 1: canvas units are pixels) with one screen-space canvas and an
// event system, stepped at 30 frames per second, on the shipped asset root (the default font).
class UiTestScene : public ::testing::Test {
 protected:
  static constexpr float DT = 1.f / 30.f;

  void SetUp() override {
    AssetStore::Get().SetRoot(SHOWROOM_DATA_DIR);
    RegisterUiTypes();
    Screen::SetSize(2560, 1440);
    Gui::Reset();
    runtime_ = std::make_unique<UiRuntime>(h.loop());
    canvasObject = scene().CreateObject("Canvas");
    canvas = canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<CanvasScaler>();
    canvasObject->AddComponent<GraphicRaycaster>();
    canvasRect = canvas->rectTransform();
    eventSystem = scene().CreateObject("EventSystem")->AddComponent<EventSystem>();
    h.Step();  // the canvas takes the screen's size
  }
  void TearDown() override { runtime_.reset(); }

  Scene& scene() { return h.scene(); }

  // A rectangle under `parent` (the canvas when null).
  RectTransform* MakeRect(const std::string& name, RectTransform* parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                          glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
    SceneObject* o = scene().CreateObject(name, parent ? parent : canvasRect);
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
  }
  // A centred box with an image (a ray-cast target); position is its centre in screen pixels.
  Image* MakeBox(const std::string& name, RectTransform* parent, glm::vec2 center, glm::vec2 size) {
    glm::vec2 offset = center - glm::vec2(1280.f, 720.f);
    auto* rt = MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, offset, size);
    return rt->gameObject()->AddComponent<Image>();
  }

  void Down(int finger, glm::vec2 p) { h.Feed(InputEvent::PointerDown(finger, p)); }
  void Move(int finger, glm::vec2 p) { h.Feed(InputEvent::PointerMove(finger, p)); }
  void Up(int finger) { h.Feed(InputEvent::PointerUp(finger)); }

  TestHarness h{DT};
  std::unique_ptr<UiRuntime> runtime_;
  SceneObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
  RectTransform* canvasRect = nullptr;
  EventSystem* eventSystem = nullptr;
};

}  // namespace showroom::testing
