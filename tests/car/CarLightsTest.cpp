/*
 * Checks that CarLights inverts the active flag of each object in its list, whatever the others
 * show. The fixture supplies two objects that are off and one that is on; the tests list them,
 * toggle through ToggleLights or LightsEvent, and read the flags back. The last test reaches the
 * same toggle through an event container wired in scene JSON.
 */
#include <gtest/gtest.h>

#include "app/RegisterSystemTypes.h"
#include "car/CarLights.h"
#include "car/EventContainer.h"
#include "engine/io/SceneFile.h"
#include "engine/platform/TestHarness.h"

namespace showroom {
namespace {

class CarLightsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterSystemTypes();
    lights = h.scene().CreateObject("Switch")->AddComponent<CarLights>();
    head = h.scene().CreateObject("HeadGlow");
    tail = h.scene().CreateObject("TailGlow");
    // This one stays on, unlike the two glows, so a list can hold opposites.
    dark = h.scene().CreateObject("DarkLens");
    head->SetActive(false);
    tail->SetActive(false);
  }
  TestHarness h{0.1f};
  CarLights* lights = nullptr;
  SceneObject *head = nullptr, *tail = nullptr, *dark = nullptr;
};

TEST_F(CarLightsTest, EachObjectFlipsByItsOwnFlagSoOppositesStayOpposite) {
  // The flags go from off, on, off to on, off, on and back again. Setting all objects to one
  // common value would break the middle one.
  lights->blockingColliders = {head, dark, tail};
  lights->ToggleLights();
  EXPECT_TRUE(head->activeSelf());
  EXPECT_TRUE(tail->activeSelf());
  EXPECT_FALSE(dark->activeSelf());
  lights->LightsEvent();
  EXPECT_FALSE(head->activeSelf());
  EXPECT_FALSE(tail->activeSelf());
  EXPECT_TRUE(dark->activeSelf());
}

TEST_F(CarLightsTest, TheOwnFlagCountsNotTheHierarchy) {
  // A glow under a switched-off car flips like any other; it shows once the car is on again.
  SceneObject* car = h.scene().CreateObject("Car");
  SceneObject* glow = h.scene().CreateObject("Glow", car->transform());
  car->SetActive(false);
  // The glow's own flag is on while its hierarchy state is off. Inverting the own flag gives off,
  // as expected below; inverting the hierarchy state would give on.
  lights->blockingColliders = {glow};
  lights->ToggleLights();
  EXPECT_FALSE(glow->activeSelf());
  EXPECT_FALSE(glow->activeInHierarchy());
  lights->ToggleLights();
  car->SetActive(true);
  EXPECT_TRUE(glow->activeInHierarchy());
}

TEST_F(CarLightsTest, MissingAndDestroyedEntriesAreSkipped) {
  // The usable entry sits between an empty one and one destroyed after it was listed, so the loop
  // must get past a bad entry to reach it.
  lights->blockingColliders = {Ref<SceneObject>(), head, tail};
  h.scene().DestroyImmediate(tail);
  lights->ToggleLights();
  EXPECT_TRUE(head->activeSelf());
}

TEST_F(CarLightsTest, ALightSwitchWiredInASceneFileTurnsTheLightsOn) {
  const char* text = R"({
    "version": 1,
    "objects": [
      { "id": 1, "name": "Lamps", "components": [ { "id": 2, "type": "CarLights", "fields": { "blockingColliders": [3, 4] } } ] },
      { "id": 3, "name": "Head", "active": false },
      { "id": 4, "name": "Tail", "active": false },
      { "id": 5, "name": "Knob", "components": [ { "id": 6, "type": "EventContainer",
          "fields": { "containedEvent": [ { "target": 2, "operation": "LightsEvent" } ] } } ] }
    ]
  })";
  SceneFile::AttachTo(h.scene(), SceneFile::Parse(text, "lights.scene.json", nullptr));
  auto* knob = h.scene().Find("Knob")->GetComponent<EventContainer>();
  auto* lamps = h.scene().Find("Lamps")->GetComponent<CarLights>();
  ASSERT_TRUE(knob && lamps);
  // Both ids have to resolve to objects, in the order of the file: index 0 is Head and index 1 is
  // Tail.
  ASSERT_EQ(lamps->blockingColliders.size(), 2u);
  h.Step(3);
  EXPECT_FALSE(lamps->blockingColliders[0]->activeSelf()) << "the container holds its list and never runs it itself";
  knob->containedEvent.Invoke();
  EXPECT_TRUE(lamps->blockingColliders[0]->activeSelf());
  EXPECT_TRUE(lamps->blockingColliders[1]->activeSelf());
  EXPECT_EQ(lamps->blockingColliders[1]->name, "Tail");
}

}  // namespace
}  // namespace showroom
