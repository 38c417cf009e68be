#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "../app/AppFixture.h"
#include "app/ObjectPooler.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/InputEvent.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRuntime.h"
#include "placement/ARObjectPlacementController.h"
#include "placement/PlacementPulse.h"

namespace showroom::test {

// The app fixture with its plain controller swapped for an AR one of class T, an object pool
// with the ring effect as `placeParticle`, and a screen-space canvas with one button at
// UI_BUTTON on a 1280x720 screen.
template <typename T> class ARPlacementFixture {
 public:
  static constexpr glm::vec2 UI_BUTTON{1180.f, 80.f};

  // `prepare` runs on the controller's object before the controller is added (components the
  // controller finds on creation).
  explicit ARPlacementFixture(const char* typeName = nullptr, std::function<void(SceneObject*)> prepare = {}) {
    Screen::SetSize(1280, 720);
    if (typeName && !TypeRegistry::Get().Find<T>())
      TypeRegistry::Get().Register<T>(typeName).template Base<ARObjectPlacementController>();
    Scene& s = f.h.scene();
    ui = std::make_unique<UiRuntime>(f.h.loop());
    SceneObject* canvasObject = s.CreateObject("Canvas");
    canvasObject->SetLayer(5);
    canvas = canvasObject->AddComponent<Canvas>();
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

    pool = s.CreateObject("ObjectPooler")->AddComponent<ObjectPooler>();
    auto ring = std::make_unique<SceneObject>("PlacementRing");
    ring->AddComponent<PlacementPulse>();
    effect = std::make_shared<Template>(std::move(ring));

    SceneObject* placerObj = f.placer->gameObject();
    s.DestroyImmediate(f.placer);
    if (prepare) prepare(placerObj);
    placer = placerObj->AddComponent<T>();
    placer->placementPanel = f.notification;
    placer->postPlacementPanel = f.postPanel;
    placer->placeParticle = effect.get();
  }
  ~ARPlacementFixture() { ui.reset(); }

  // Starts the app and steps until the car is loaded and shown waiting for its placement.
  SceneObject* LoadCar() {
    f.notification->SetActive(false);
    f.app->gameObject()->SetActive(true);
    EXPECT_TRUE(f.h.StepUntil([&] { return f.app->CarLoaded(); }, 20));
    return f.app->currentCarGameobject.Get();
  }
  SceneObject* Car() const { return f.app->currentCarGameobject.Get(); }
  bool Waiting() const { return f.notification->activeInHierarchy(); }
  // Copies of the effect the pool has made.
  size_t Effects() const { return pool->pooledObjectsList.empty() ? 0 : pool->pooledObjectsList[0].size(); }
  SceneObject* Effect(size_t i = 0) const { return pool->pooledObjectsList.at(0).at(i).Get(); }

  void Down(int finger, glm::vec2 p) { f.h.Feed(InputEvent::PointerDown(finger, p)); }
  void Move(int finger, glm::vec2 p) { f.h.Feed(InputEvent::PointerMove(finger, p)); }
  void Up(int finger) { f.h.Feed(InputEvent::PointerUp(finger)); }
  // A tap: down this frame, up the next.
  void Tap(glm::vec2 p, int finger = 0) {
    Down(finger, p);
    f.h.Step();
    Up(finger);
    f.h.Step();
  }

  AppFixture f;
  std::unique_ptr<UiRuntime> ui;
  Canvas* canvas = nullptr;
  ObjectPooler* pool = nullptr;
  std::shared_ptr<Template> effect;
  T* placer = nullptr;
};

}  // namespace showroom::test
