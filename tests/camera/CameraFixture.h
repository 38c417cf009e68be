#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "app/RegisterSystemTypes.h"
#include "camera/CameraCtrl.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputEvent.h"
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

// A 1280x720 screen with one screen-space canvas (canvas units are pixels) holding a 200x200 panel centred at
// PANEL_CENTER, an event system, a target object at TARGET and the main camera, stepped at 30 frames
// per second.
class CameraFixture : public ::testing::Test {
 protected:
  static constexpr float DT = 1.f / 30.f;
  static constexpr glm::vec2 PANEL_CENTER{1100.f, 600.f};
  static constexpr glm::vec2 FREE_POINT{400.f, 300.f};  // no UI here
  static constexpr glm::vec3 TARGET{0.f, 2.f, 0.f};

  void SetUp() override {
    RegisterSystemTypes();
    Screen::SetSize(1280, 720);
    runtime = std::make_unique<UiRuntime>(h.loop());
    Scene::SetActive(&h.scene());
    SceneObject* canvasObject = scene().CreateObject("Canvas");
    canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<GraphicRaycaster>();
    SceneObject* panel = scene().CreateObject("Panel", canvasObject->transform());
    auto* rt = panel->AddComponent<RectTransform>();
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetSizeDelta({200.f, 200.f});
    rt->SetAnchoredPosition(PANEL_CENTER - glm::vec2(640.f, 360.f));
    panel->AddComponent<Image>();
    eventSystem = scene().CreateObject("EventSystem")->AddComponent<EventSystem>();

    // Above the height floor, so level views stay level.
    targetObject = scene().CreateObject("Target");
    targetObject->transform()->SetPosition(TARGET);
    cameraObject = scene().CreateObject("Main Camera");
    cameraObject->tag = "MainCamera";
    camera = cameraObject->AddComponent<Camera>();
    camera->fieldOfView = 60.f;
  }
  void TearDown() override {
    runtime.reset();
    Scene::SetActive(nullptr);
  }

  Scene& scene() { return h.scene(); }

  // The orbit camera on the main camera's object, orbiting the target.
  CameraCtrl* AddOrbit() {
    ctrl = cameraObject->AddComponent<CameraCtrl>();
    ctrl->target = targetObject->transform();
    return ctrl;
  }

  void Down(int finger, glm::vec2 p) { h.Feed(InputEvent::PointerDown(finger, p)); }
  void Move(int finger, glm::vec2 p) { h.Feed(InputEvent::PointerMove(finger, p)); }
  void Up(int finger) { h.Feed(InputEvent::PointerUp(finger)); }
  void PointerAt(glm::vec2 p) { h.Feed(InputEvent::MouseMove(p)); }
  void Wheel(float w) { h.Feed(InputEvent::Wheel(w)); }
  void Key(const std::string& k) {
    h.Feed(InputEvent::KeyDown(k));
    h.Step();
    h.Feed(InputEvent::KeyUp(k));
  }

  TestHarness h{DT};
  std::unique_ptr<UiRuntime> runtime;
  EventSystem* eventSystem = nullptr;
  SceneObject* targetObject = nullptr;
  SceneObject* cameraObject = nullptr;
  Camera* camera = nullptr;
  CameraCtrl* ctrl = nullptr;
};

}  // namespace showroom::test
