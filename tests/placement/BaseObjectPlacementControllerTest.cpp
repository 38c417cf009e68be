#include <gtest/gtest.h>

#include <cmath>

#include "../app/AppFixture.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"

namespace showroom {
namespace {

using test::AppFixture;

// Drags follow a point given by the test, as a surface under the finger would.
class ScriptedPlacement : public BaseObjectPlacementController {
 public:
  bool hasPoint = false;
  glm::vec3 point{0.f};
  bool UpdateObjectPlacementPossible(glm::vec3& p) override {
    p = point;
    return hasPoint;
  }
  glm::vec3 StartingPosition() const { return startingPlacementPosition; }
};

// Places at a point of the test's, as a tap on a surface would.
class PointPlacement : public ScriptedPlacement {
 public:
  glm::vec3 placeAt{0.f};
  bool ObjectPlacementPossible(glm::vec3& p) override {
    p = placeAt;
    return true;
  }
};

// Places half a second after the point is found, as the AR routine does.
class DelayedPlacement : public BaseObjectPlacementController {
 public:
  Routine PlaceObject(glm::vec3 p) override {
    co_await WaitSeconds(0.5f);
    DoActualPlacement(p);
  }
};

// Swaps the fixture's plain controller for one of class T on the same object.
template <typename T> T* SwapPlacer(AppFixture& f, const char* typeName) {
  // Registered like any controller class, so "PlaceObject" runs its override by name.
  if (!TypeRegistry::Get().Find<T>()) TypeRegistry::Get().Register<T>(typeName).template Base<BaseObjectPlacementController>();
  SceneObject* placerObj = f.placer->gameObject();
  f.h.scene().DestroyImmediate(f.placer);
  auto* placer = placerObj->AddComponent<T>();
  placer->placementPanel = f.notification;
  placer->postPlacementPanel = f.postPanel;
  return placer;
}

TEST(BaseObjectPlacement, SimpleModePlacesAtTheOriginWithHeadingMinus90InTheFirstLateFrame) {
  AppFixture f;
  f.app->gameObject()->SetActive(true);
  SceneObject* car = nullptr;
  // Step frame by frame until the car exists, then check the same frame's late placement.
  for (int i = 0; i < 10 && !f.app->CarLoaded(); ++i) f.h.Step(1);
  ASSERT_TRUE(f.app->CarLoaded());
  car = f.app->currentCarGameobject.Get();
  EXPECT_TRUE(car->activeSelf()) << "loaded and placed within the same frame's late step";
  EXPECT_FALSE(f.notification->activeSelf());
  EXPECT_TRUE(f.postPanel->activeSelf());
  EXPECT_NEAR(glm::length(car->transform()->position()), 0.f, 1e-6f);
  glm::vec3 e = car->transform()->eulerAngles();
  EXPECT_NEAR(e.y, 270.f, 1e-3f);
  EXPECT_NEAR(e.x, 0.f, 1e-3f);
}

// A press held still before any drag has given a point keeps the car where it was placed; it
// must not glide off toward the world origin (in AR, where the session started).
TEST(BaseObjectPlacement, AHeldPressBeforeAnyDragKeepsTheCarWhereItWasPlaced) {
  AppFixture f;
  auto* placer = SwapPlacer<PointPlacement>(f, "PointPlacement");
  placer->placeAt = glm::vec3(2.f, 0.f, 1.5f);
  f.StartApp(3);
  SceneObject* car = f.app->currentCarGameobject.Get();
  ASSERT_TRUE(car && car->activeSelf());
  ASSERT_NEAR(glm::distance(car->transform()->position(), placer->placeAt), 0.f, 1e-5f);
  f.app->SetObjectPressed(true);
  f.h.Step(5);
  EXPECT_NEAR(glm::distance(car->transform()->position(), placer->placeAt), 0.f, 1e-5f);

  // Placed again somewhere else: a still press keeps it at the new place, not the old one.
  f.app->SetObjectPressed(false);
  placer->placeAt = glm::vec3(-1.f, 0.f, 4.f);
  f.notification->SetActive(true);
  f.h.Step(2);
  ASSERT_NEAR(glm::distance(car->transform()->position(), placer->placeAt), 0.f, 1e-5f);
  f.app->SetObjectPressed(true);
  f.h.Step(5);
  EXPECT_NEAR(glm::distance(car->transform()->position(), placer->placeAt), 0.f, 1e-5f);
}

TEST(BaseObjectPlacement, NothingHappensBeforeTheCarIsLoaded) {
  AppFixture f;
  f.app->carPrefab = nullptr;  // never loads
  f.notification->SetActive(true);  // waiting for a placement
  f.StartApp(5);
  EXPECT_FALSE(f.app->CarLoaded());
  EXPECT_TRUE(f.notification->activeSelf());
  EXPECT_FALSE(f.postPanel->activeSelf());
}

TEST(BaseObjectPlacement, HeldPressDragsWithSmoothingAndVibratesOncePerPress) {
  AppFixture f;
  auto* placer = SwapPlacer<ScriptedPlacement>(f, "ScriptedPlacement");
  auto* env = f.h.scene().CreateObject("Env");
  placer->enviroment = env;
  f.StartApp(3);
  SceneObject* car = f.app->currentCarGameobject.Get();
  ASSERT_TRUE(car && car->activeSelf());

  car->transform()->SetPosition(glm::vec3(3.f, 0.f, 0.f));
  f.app->SetObjectPressed(true);
  f.h.Step(1);  // pressed, no point ever given: approaches the zero target, a third of the way
  EXPECT_NEAR(car->transform()->position().x, 2.f, 1e-4f);
  EXPECT_EQ(f.h.input().vibrationCount(), 0);
  placer->hasPoint = true;
  placer->point = glm::vec3(5.f, 0.f, 0.f);
  f.h.Step(1);
  EXPECT_EQ(f.h.input().vibrationCount(), 1);
  EXPECT_NEAR(placer->StartingPosition().x, 2.f, 1e-4f) << "the drag starts where the car is";
  // dt 1/30 x 10 = a third of the way.
  EXPECT_NEAR(car->transform()->position().x, 3.f, 1e-4f);
  placer->hasPoint = false;  // finger still: keeps approaching the last target
  f.h.Step(1);
  EXPECT_NEAR(car->transform()->position().x, 3.f + 2.f / 3.f, 1e-4f);
  EXPECT_EQ(f.h.input().vibrationCount(), 1);
  glm::vec3 envPos = env->transform()->position();
  EXPECT_NEAR(envPos.x, car->transform()->position().x, 1e-4f);
  EXPECT_NEAR(envPos.y, -0.184f, 1e-4f);

  f.app->SetObjectPressed(false);
  f.h.Step(1);
  float stopped = car->transform()->position().x;
  f.h.Step(2);
  EXPECT_FLOAT_EQ(car->transform()->position().x, stopped) << "released: stays where it is";
  f.app->SetObjectPressed(true);
  placer->hasPoint = true;
  f.h.Step(1);
  EXPECT_EQ(f.h.input().vibrationCount(), 2) << "a new press vibrates again";
  EXPECT_NEAR(placer->StartingPosition().x, stopped, 1e-4f) << "and starts from where the car stopped";
}

TEST(BaseObjectPlacement, EnvironmentFollowsTheControllersEnabledState) {
  AppFixture f;
  auto* env = f.h.scene().CreateObject("Env");
  env->SetActive(false);
  env->transform()->SetRotation(math::Euler(90.f, 0.f, 0.f));
  f.placer->enviroment = env;
  f.simpleStuff->SetActive(false);  // as in the main scene: the branch starts off
  f.StartApp(3);
  EXPECT_TRUE(env->activeSelf()) << "activated with the simple-mode branch";
  // The shift runs along the environment's own (here tilted) axes: its -y points along world z.
  glm::vec3 shifted = env->transform()->position();
  EXPECT_NEAR(shifted.y, 0.f, 1e-5f);
  EXPECT_NEAR(std::abs(shifted.z), 0.184f, 1e-5f);
  EXPECT_NEAR(glm::length(shifted - env->transform()->TransformDirection(glm::vec3(0.f, -0.184f, 0.f))), 0.f, 1e-5f);
  f.placer->SetEnabled(false);
  EXPECT_FALSE(env->activeSelf());
  f.placer->SetEnabled(true);
  EXPECT_TRUE(env->activeSelf());
}

TEST(BaseObjectPlacement, ReactivatingThePanelPlacesAgain) {
  AppFixture f;
  f.StartApp(3);
  SceneObject* car = f.app->currentCarGameobject.Get();
  car->transform()->SetPosition(glm::vec3(5, 0, 5));
  f.h.Step(2);
  EXPECT_NEAR(car->transform()->position().x, 5.f, 1e-6f) << "placed once per activation of the panel";
  f.notification->SetActive(true);
  f.h.Step(1);
  EXPECT_NEAR(glm::length(car->transform()->position()), 0.f, 1e-6f);
  EXPECT_FALSE(f.notification->activeSelf());
}

TEST(BaseObjectPlacement, PlacementRoutineRunsTheOverrideAndStopsWithTheController) {
  for (bool disableMidway : {false, true}) {
    SCOPED_TRACE(disableMidway);
    AppFixture f;
    auto* placer = SwapPlacer<DelayedPlacement>(f, "DelayedPlacement");
    f.app->gameObject()->SetActive(true);
    for (int i = 0; i < 10 && !f.app->CarLoaded(); ++i) f.h.Step(1);
    ASSERT_TRUE(f.app->CarLoaded());
    SceneObject* car = f.app->currentCarGameobject.Get();
    EXPECT_FALSE(car->activeSelf()) << "the override waits before placing";
    EXPECT_FALSE(f.notification->activeSelf()) << "the panels switch at once";
    EXPECT_TRUE(f.postPanel->activeSelf());
    if (disableMidway) placer->SetEnabled(false);
    f.h.Step(30);  // one second
    EXPECT_EQ(car->activeSelf(), !disableMidway);
  }
}

}  // namespace
}  // namespace showroom
