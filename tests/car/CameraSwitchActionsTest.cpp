/*
 * Drives the door and roof actions of a camera view against a car and counts which collider events
 * they fire. A provider on the car links its moving parts, and the actions search for that
 * provider, keep it, and search again once it is gone. The events behind those links toggle, so an
 * action has to compare the current state with the wanted one before it fires. Five tests build
 * the car in code and read its counters, while the last loads the same kind of wiring from scene
 * JSON and reads the resulting flags.
 */
#include <gtest/gtest.h>

#include "app/RegisterSystemTypes.h"
#include "car/CameraSwitchActions.h"
#include "car/CarMovingPartsInfoProvider.h"
#include "car/ColliderEvent.h"
#include "car/Door.h"
#include "car/EventContainer.h"
#include "car/HardcodedEvents.h"
#include "engine/io/SceneFile.h"
#include "engine/platform/TestHarness.h"

namespace showroom {
namespace {

// A car as the camera actions see it: the doors' collider event toggling their Door, and a roof
// whose two collider events each toggle the roof's Door and swap which of them is active.
struct FakeCar {
  // The scene owns the objects and components behind these pointers, so they hold good only until
  // the car's root is destroyed.
  SceneObject* root = nullptr;
  Door* doors = nullptr;
  Door* roof = nullptr;
  ColliderEvent* doorsEvent = nullptr;
  ColliderEvent* roofClosed = nullptr;
  ColliderEvent* roofOpened = nullptr;
  CarMovingPartsInfoProvider* provider = nullptr;
  // The counters tell a skipped action from a doubled one: two toggles would leave the door as it
  // was, and its state alone would look right.
  int doorFires = 0, roofClosedFires = 0, roofOpenedFires = 0;

  // The listeners below capture this, so a car has to stay at its address, and stay alive, for as
  // long as one of its events may fire.
  FakeCar(Scene& scene, const std::string& name) {
    root = scene.CreateObject(name);
    provider = root->AddComponent<CarMovingPartsInfoProvider>();
    doors = scene.CreateObject("Doors", root->transform())->AddComponent<Door>();
    doorsEvent = doors->gameObject()->AddComponent<ColliderEvent>();
    roof = scene.CreateObject("Roof", root->transform())->AddComponent<Door>();
    roofClosed = scene.CreateObject("RoofClosed", root->transform())->AddComponent<ColliderEvent>();
    roofOpened = scene.CreateObject("RoofOpened", root->transform())->AddComponent<ColliderEvent>();
    // The roof starts closed, so only the closed event is active. Each listener turns its own
    // object off and the other one on, which keeps exactly one of the two active after a fire.
    roofOpened->gameObject()->SetActive(false);
    // The doors have this single event for both directions. Firing it on open doors would close
    // them, so OpenTheDoors cannot simply fire it every time.
    doorsEvent->triggerEvent.AddListener(Action<>([this] {
      ++doorFires;
      doors->DoorsEvent();
    }));
    roofClosed->triggerEvent.AddListener(Action<>([this] {
      ++roofClosedFires;
      roof->DoorsEvent();
      roofClosed->gameObject()->SetActive(false);
      roofOpened->gameObject()->SetActive(true);
    }));
    roofOpened->triggerEvent.AddListener(Action<>([this] {
      ++roofOpenedFires;
      roof->DoorsEvent();
      roofOpened->gameObject()->SetActive(false);
      roofClosed->gameObject()->SetActive(true);
    }));
    // The provider is given a Door for the doors but none for the roof. The roof's state is
    // therefore readable only from which of its two events is active.
    provider->doorsCEvent = doorsEvent;
    provider->doorsLMController = doors;
    provider->roofCEventClosed = roofClosed;
    provider->roofCEventOpened = roofOpened;
  }
};

class CameraSwitchActionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterSystemTypes();
    Scene::SetActive(&h.scene());
  }
  // The active scene is a global setting and the harness owns the scene. TearDown runs before the
  // harness member is destroyed, so the setting is cleared while the scene still exists.
  void TearDown() override { Scene::SetActive(nullptr); }
  // The moment of this call matters: made after a car, the actions hold its provider at once; made
  // before, they hold none until a later action searches.
  CameraSwitchActions* MakeActions() { return h.scene().CreateObject("Views")->AddComponent<CameraSwitchActions>(); }
  TestHarness h{0.1f};
};

// The counter runs 0, 1, 1, 1, 2 over the calls close, open, open, open, close: only a call that
// changes the state fires.
TEST_F(CameraSwitchActionsTest, DoorActionsFireOnlyWhenTheDoorsAreNotInTheWantedState) {
  FakeCar car(h.scene(), "Car");
  CameraSwitchActions* actions = MakeActions();
  EXPECT_EQ(actions->Provider(), car.provider) << "located on creation";

  actions->CloseTheDoors();
  EXPECT_EQ(car.doorFires, 0) << "closed doors are not closed again";
  actions->OpenTheDoors();
  EXPECT_EQ(car.doorFires, 1);
  EXPECT_TRUE(car.doors->Opened());
  actions->OpenTheDoors();
  // The second open comes in the same frame as the first and the third comes three frames later,
  // so both a door just told to open and one that has had time to move are covered. Opened()
  // already answers true before any step.
  h.Step(3);
  actions->OpenTheDoors();
  EXPECT_EQ(car.doorFires, 1) << "open doors: nothing";
  EXPECT_TRUE(car.doors->Opened());
  actions->CloseTheDoors();
  EXPECT_EQ(car.doorFires, 2);
  EXPECT_FALSE(car.doors->Opened());
}

// Each event is named after the state it is active in, so opening the roof fires the closed event
// and closing it fires the opened one.
TEST_F(CameraSwitchActionsTest, RoofActionsFireTheEventOfTheRoofsActiveState) {
  FakeCar car(h.scene(), "Car");
  CameraSwitchActions* actions = MakeActions();
  actions->CloseTheRoof();
  EXPECT_EQ(car.roofClosedFires + car.roofOpenedFires, 0) << "a closed roof is not closed again";
  actions->OpenTheRoof();
  EXPECT_EQ(car.roofClosedFires, 1);
  EXPECT_TRUE(car.roof->Opened());
  actions->OpenTheRoof();
  EXPECT_EQ(car.roofClosedFires, 1) << "an open roof: nothing";
  EXPECT_EQ(car.roofOpenedFires, 0);
  actions->CloseTheRoof();
  EXPECT_EQ(car.roofOpenedFires, 1);
  EXPECT_FALSE(car.roof->Opened());
  EXPECT_TRUE(car.roofClosed->gameObject()->activeSelf());
}

TEST_F(CameraSwitchActionsTest, TheRoofEventsOwnFlagCountsWhileTheCarIsSwitchedOff) {
  FakeCar car(h.scene(), "Car");
  CameraSwitchActions* actions = MakeActions();
  // The flags are swapped by hand and the roof's Door is left closed. That CloseTheRoof still
  // fires shows that the flags decide, not the Door.
  car.roofClosed->gameObject()->SetActive(false);
  car.roofOpened->gameObject()->SetActive(true);
  // The car goes off only after the actions have stored its provider, as a new search would pass
  // over it. RoofOpened keeps its own flag on although its parent is off, so a check through the
  // hierarchy would find neither roof event active.
  car.root->SetActive(false);
  // The provider stays stored (it exists), so the action still reads the roof's flags.
  actions->CloseTheRoof();
  EXPECT_EQ(car.roofOpenedFires, 1);
}

TEST_F(CameraSwitchActionsTest, WithoutAProviderNothingHappensAndALaterCarIsFound) {
  CameraSwitchActions* actions = MakeActions();
  EXPECT_FALSE(actions->TryToLocateInfoProviderIfNeeded());
  // Without a provider each action has to return quietly, since there is no event to fire and no
  // state to read.
  actions->OpenTheDoors();
  actions->CloseTheDoors();
  actions->OpenTheRoof();
  actions->CloseTheRoof();

  // A switched-off car is not offered; the loaded, active one is.
  FakeCar hidden(h.scene(), "Hidden");
  hidden.root->SetActive(false);
  actions->OpenTheDoors();
  EXPECT_EQ(hidden.doorFires, 0);
  EXPECT_EQ(actions->Provider(), nullptr);

  FakeCar car(h.scene(), "Car");
  // The search is part of the action itself: the same call finds the new car and opens its doors,
  // with no step or second call between.
  actions->OpenTheDoors();
  EXPECT_EQ(car.doorFires, 1);
  EXPECT_EQ(actions->Provider(), car.provider);
}

TEST_F(CameraSwitchActionsTest, AReplacedCarIsLocatedAgain) {
  auto first = std::make_unique<FakeCar>(h.scene(), "First");
  CameraSwitchActions* actions = MakeActions();
  ASSERT_EQ(actions->Provider(), first->provider);
  // Only the scene objects go; the FakeCar itself lives on to the end of the test. Its pointers
  // are stale from here on, so they are not read again.
  h.scene().DestroyImmediate(first->root);
  FakeCar second(h.scene(), "Second");
  // The stored provider was destroyed, which has to count as having none, so that this call
  // searches again and reaches the second car.
  actions->OpenTheRoof();
  EXPECT_EQ(second.roofClosedFires, 1);
  EXPECT_EQ(actions->Provider(), second.provider);
}

TEST_F(CameraSwitchActionsTest, ProviderAndActionsAreWiredInSceneFiles) {
  // Numbers in the fields refer to the ids of objects and components. Event 7 switches object 8 on
  // through 11 and object 6 off through 12, while event 9 does the reverse through 13 and 14. The
  // roof has no Door here, so its whole state is which of the objects 6 and 8 is active.
  const char* text = R"({
    "version": 1,
    "objects": [
      { "id": 1, "name": "Car",
        "components": [ { "id": 2, "type": "CarMovingPartsInfoProvider",
          "fields": { "doorsCEvent": 4, "doorsLMController": 5, "roofCEventClosed": 7, "roofCEventOpened": 9 } } ] },
      { "id": 3, "name": "Door", "parent": 1,
        "components": [ { "id": 4, "type": "ColliderEvent", "fields": { "triggerEvent": [ { "target": 5, "operation": "DoorsEvent" } ] } },
                        { "id": 5, "type": "Door" } ] },
      { "id": 6, "name": "RoofClosed", "parent": 1,
        "components": [ { "id": 7, "type": "ColliderEvent",
          "fields": { "triggerEvent": [ { "target": 11, "operation": "RoofFixOn" }, { "target": 12, "operation": "RoofFixOff" } ] } } ] },
      { "id": 8, "name": "RoofOpened", "parent": 1, "active": false,
        "components": [ { "id": 9, "type": "ColliderEvent",
          "fields": { "triggerEvent": [ { "target": 13, "operation": "RoofFixOn" }, { "target": 14, "operation": "RoofFixOff" } ] } } ] },
      { "id": 10, "name": "RoofSwitch", "parent": 1,
        "components": [ { "id": 11, "type": "HardcodedEvents", "fields": { "roofFixObject": 8 } },
                        { "id": 12, "type": "HardcodedEvents", "fields": { "roofFixObject": 6 } },
                        { "id": 13, "type": "HardcodedEvents", "fields": { "roofFixObject": 6 } },
                        { "id": 14, "type": "HardcodedEvents", "fields": { "roofFixObject": 8 } } ] },
      { "id": 20, "name": "View", "components": [ { "id": 21, "type": "CameraSwitchActions" } ] },
      { "id": 22, "name": "Button", "components": [ { "type": "EventContainer",
          "fields": { "containedEvent": [ { "target": 21, "operation": "OpenTheDoors" }, { "target": 21, "operation": "OpenTheRoof" } ] } } ] }
    ]
  })";
  SceneFile::AttachTo(h.scene(), SceneFile::Parse(text, "views.scene.json", nullptr));
  auto* provider = h.scene().Find("Car")->GetComponent<CarMovingPartsInfoProvider>();
  ASSERT_NE(provider, nullptr);
  ASSERT_TRUE(provider->doorsCEvent && provider->doorsLMController && provider->roofCEventClosed && provider->roofCEventOpened);
  SceneObject* closed = provider->roofCEventClosed->gameObject();
  SceneObject* opened = provider->roofCEventOpened->gameObject();
  auto* button = h.scene().FindObjectOfType<EventContainer>();
  ASSERT_NE(button, nullptr);
  button->containedEvent.Invoke();
  EXPECT_TRUE(provider->doorsLMController->Opened());
  EXPECT_FALSE(closed->activeSelf());
  EXPECT_TRUE(opened->activeSelf());
  // Doors and roof toggle, so if this second run fired their events again, both would close and
  // the three checks below would fail.
  button->containedEvent.Invoke();  // both already open
  EXPECT_TRUE(provider->doorsLMController->Opened());
  EXPECT_TRUE(opened->activeSelf());
  EXPECT_FALSE(closed->activeSelf());
}

}  // namespace
}  // namespace showroom
