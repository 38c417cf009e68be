#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "TestFloorProvider.h"
#include "app/RegisterSystemTypes.h"
#include "engine/ar/ARPlaneManager.h"
#include "engine/ar/ARRaycastManager.h"
#include "engine/ar/ARSession.h"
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

// An AR rig without the application controller: a tracking session over TestFloorProvider's
// planes, the main camera where the device camera is, an (inactive) rig object for the
// services and the component under test, and a screen-space canvas with one button at
// UI_BUTTON on a 1280x720 screen.
class ARWorldFixture : public ::testing::Test {
 protected:
  static constexpr glm::vec2 UI_BUTTON{1180.f, 80.f};
  static constexpr glm::vec2 CENTRE{640.f, 360.f};

  ARWorldFixture() {
    RegisterSystemTypes();
    Screen::SetSize(1280, 720);
    auto p = std::make_unique<TestFloorProvider>();
    provider = p.get();
    ARSession::SetProvider(std::move(p));
    Scene::SetActive(&h.scene());
    Scene& s = h.scene();
    ui = std::make_unique<UiRuntime>(h.loop());
    s.CreateObject("AR Session")->AddComponent<ARSession>();
    auto check = ARSession::CheckAvailability();
    SceneObject* cam = s.CreateObject("AR Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    const ARPose pose = provider->CameraPose();
    cam->transform()->SetPositionAndRotation(pose.position, pose.rotation);
    SceneObject* canvasObject = s.CreateObject("Canvas");
    canvasObject->SetLayer(5);
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<GraphicRaycaster>();
    s.CreateObject("EventSystem")->AddComponent<EventSystem>();
    SceneObject* button = s.CreateObject("Button", canvas->rectTransform());
    button->SetLayer(5);
    auto* rt = button->AddComponent<RectTransform>();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta({160, 100});
    rt->SetAnchoredPosition(UI_BUTTON);
    button->AddComponent<Image>();
    rig = s.CreateObject("AR Rig");
    rig->SetActive(false);
    raycasts = rig->AddComponent<ARRaycastManager>();
    // The check advances when polled, once a frame; then the session starts and tracks.
    for (int i = 0; i < 5 && !ARSession::IsTracking(); ++i) {
      h.Step();
      check->IsDone();
    }
    EXPECT_TRUE(ARSession::IsTracking());
  }
  ~ARWorldFixture() override {
    ui.reset();
    ARSession::Reset();
    Scene::SetActive(nullptr);
  }

  // The floor point seen at a pixel (the camera looks straight down from HEIGHT).
  glm::vec3 FloorAt(glm::vec2 pixel) const {
    const Ray r = ARRaycastManager::ScreenPointToRay(pixel);
    const float t = -r.origin.y / r.direction.y;
    return r.origin + r.direction * t;
  }

  void Down(int finger, glm::vec2 p) { h.Feed(InputEvent::PointerDown(finger, p)); }
  void Move(int finger, glm::vec2 p) { h.Feed(InputEvent::PointerMove(finger, p)); }
  void Up(int finger) { h.Feed(InputEvent::PointerUp(finger)); }
  void Cancel(int finger) { h.Feed(InputEvent::PointerCancel(finger)); }

  // Quarter seconds keep the hold countdown exact.
  TestHarness h{0.25f};
  TestFloorProvider* provider = nullptr;
  std::unique_ptr<UiRuntime> ui;
  SceneObject* rig = nullptr;
  ARRaycastManager* raycasts = nullptr;
};

}  // namespace showroom::test
