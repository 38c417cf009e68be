#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/AppController.h"
#include "app/RegisterSystemTypes.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/input/InputEvent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/TestHarness.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRuntime.h"

namespace showroom::test {

// A 1280x720 screen, a main camera at (0, 0, -10) looking along +z, a screen-space canvas with
// an event system, and an app controller instance (outside the scene) that takes ObjectPressed.
class TouchPickingTest : public ::testing::Test {
 protected:
  static constexpr int DEFAULT = 0, CLICKABLE = 8, CAR_MOVEMENT = 9;

  explicit TouchPickingTest(float dt = 1.f / 30.f) : h(dt) {
    RegisterSystemTypes();
    Layers::ResetToDefaults();
    Physics::ResetSettings();
    Screen::SetSize(1280, 720);
    ui = std::make_unique<UiRuntime>(h.loop());
    SceneObject* cam = h.scene().CreateObject("Main Camera");
    cam->tag = "MainCamera";
    camera = cam->AddComponent<Camera>();
    cam->transform()->SetPosition({0, 0, -10});
    SceneObject* canvasObject = h.scene().CreateObject("Canvas");
    canvasObject->SetLayer(5);
    canvas = canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<GraphicRaycaster>();
    h.scene().CreateObject("EventSystem")->AddComponent<EventSystem>();
    appObject = std::make_unique<SceneObject>("AppController");
    app = appObject->AddComponent<AppController>();
    AppController::instance = app;
    h.Step();  // the canvas takes the screen's size
  }
  ~TouchPickingTest() override {
    AppController::instance = nullptr;
    ui.reset();
  }

  // A box of edge `size` at `position` on `layer`.
  BoxCollider* Part(const std::string& name, glm::vec3 position, int layer, float size = 1.f) {
    SceneObject* o = h.scene().CreateObject(name);
    o->SetLayer(layer);
    o->transform()->SetPosition(position);
    auto* b = o->AddComponent<BoxCollider>();
    b->size = glm::vec3(size);
    return b;
  }
  // The pixel where the world point is seen.
  glm::vec2 PixelOf(glm::vec3 world) const { return glm::vec2(camera->WorldToScreenPoint(world)); }
  // A UI image (a ray-cast target) centred on a pixel.
  Image* UiBox(const std::string& name, glm::vec2 center, glm::vec2 size = {120, 80}) {
    SceneObject* o = h.scene().CreateObject(name, canvas->rectTransform());
    o->SetLayer(5);
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(center);
    return o->AddComponent<Image>();
  }

  void Down(int finger, glm::vec2 p) { h.Feed(InputEvent::PointerDown(finger, p)); }
  void Move(int finger, glm::vec2 p) { h.Feed(InputEvent::PointerMove(finger, p)); }
  void Up(int finger) { h.Feed(InputEvent::PointerUp(finger)); }
  void Cancel(int finger) { h.Feed(InputEvent::PointerCancel(finger)); }

  TestHarness h;
  std::unique_ptr<UiRuntime> ui;
  Camera* camera = nullptr;
  Canvas* canvas = nullptr;
  std::unique_ptr<SceneObject> appObject;
  AppController* app = nullptr;
};

}  // namespace showroom::test
