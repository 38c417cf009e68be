/*
 * Checks when a touch on a scene object's colliders runs the event list of its ColliderEvent. The
 * fixture puts one door in the scene and records each firing; the tests feed finger presses, moves
 * and lifts, step frames and count the records. Input takes effect only through a step, so each
 * change of fingers is followed by one before anything is checked. The last tests cover colliders
 * added late and events wired by scene text.
 */
#include "TouchPickingFixture.h"
#include "car/ColliderEvent.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/SceneFile.h"
#include "engine/physics/SphereCollider.h"

namespace showroom::test {
namespace {

class ColliderEventTest : public TouchPickingTest {
 protected:
  ColliderEventTest() {
    door = Part("door", {0, 0, 0}, CLICKABLE);
    event = door->gameObject()->AddComponent<ColliderEvent>();
    // Each firing stores the frame it happened in; the tests use the number of entries.
    event->triggerEvent.AddListener(Action<>([this] { fired.push_back(h.framesStepped()); }));
    onDoor = PixelOf({0, 0, -0.5f});
    // Three units to the side of the door. Later tests put a roof there, so the same pixel then
    // hits the roof.
    beside = PixelOf({3, 0, -0.5f});
  }
  // The press gets a frame of its own, and two frames follow the lift so that the next touch
  // counts as a new one.
  void Tap(glm::vec2 p) {
    Down(0, p);
    h.Step();
    Up(0);
    h.Step(2);
  }
  BoxCollider* door = nullptr;
  ColliderEvent* event = nullptr;
  glm::vec2 onDoor, beside;
  std::vector<int> fired;
};

TEST_F(ColliderEventTest, FiresOnceInTheFirstFrameOfATouchOnItsColliders) {
  Down(0, onDoor);
  h.Step();
  EXPECT_EQ(fired.size(), 1u);
  EXPECT_TRUE(event->Touched());
  h.Step(5);  // held
  // A move of two pixels keeps the finger on the door, so neither holding nor moving may add a
  // second firing.
  Move(0, onDoor + glm::vec2(2, 0));
  h.Step();
  EXPECT_EQ(fired.size(), 1u);
  Up(0);
  h.Step(2);
  EXPECT_FALSE(event->Touched());
  Tap(onDoor);
  EXPECT_EQ(fired.size(), 2u) << "a new touch fires again";
}

TEST_F(ColliderEventTest, AFingerThatSlidesOntoThePartFiresNothing) {
  Down(0, beside);
  h.Step();
  Move(0, onDoor);
  h.Step(3);
  Up(0);
  h.Step(2);
  EXPECT_TRUE(fired.empty());
  Tap(onDoor);
  EXPECT_EQ(fired.size(), 1u) << "lifting and tapping again fires";
}

TEST_F(ColliderEventTest, ATapOnAButtonOverThePartIsTheUIs) {
  UiBox("button", onDoor);
  Tap(onDoor);
  EXPECT_TRUE(fired.empty());
}

TEST_F(ColliderEventTest, TwoFingersLandingTogetherFireNothing) {
  Down(0, onDoor);
  Down(1, beside);
  h.Step();
  Up(1);
  h.Step(3);  // one finger left on the part, but the sequence has begun
  Up(0);
  h.Step(2);
  EXPECT_TRUE(fired.empty());
}

TEST_F(ColliderEventTest, CollidersAreCollectedOnceOnCreation) {
  EXPECT_EQ(event->Colliders().size(), 1u);
  // A part that gets its collider after its event component never fires from touches.
  SceneObject* roof = h.scene().CreateObject("roof");
  roof->SetLayer(CLICKABLE);
  roof->transform()->SetPosition({3, 0, 0});
  auto* roofEvent = roof->AddComponent<ColliderEvent>();
  int roofFired = 0;
  roofEvent->triggerEvent.AddListener(Action<>([&] { ++roofFired; }));
  // The order matters: ColliderEvent was added first and had already collected an empty list, so
  // this box is not in it.
  roof->AddComponent<BoxCollider>();
  Tap(beside);
  EXPECT_EQ(roofFired, 0);
  EXPECT_TRUE(roofEvent->Colliders().empty());
  // The call from code fires whatever the touches.
  roofEvent->TriggerEvents();
  EXPECT_EQ(roofFired, 1);
}

TEST_F(ColliderEventTest, TriggerEventIsWiredInSceneFiles) {
  const char* text = R"({
    "version": 1,
    "objects": [
      { "id": 1, "name": "Roof", "layer": 8, "transform": { "position": [3, 0, 0] },
        "components": [
          { "id": 2, "type": "BoxCollider" },
          { "id": 3, "type": "ColliderEvent",
            "fields": { "triggerEvent": [ { "target": 4, "operation": "TriggerEvents" } ] } }
        ] },
      { "id": 5, "name": "Relay", "components": [ { "id": 4, "type": "ColliderEvent" } ] }
    ]
  })";
  SceneFile::AttachTo(h.scene(), SceneFile::Parse(text, "roof.scene.json", nullptr));
  auto* relay = h.scene().Find("Relay")->GetComponent<ColliderEvent>();
  int relayed = 0;
  relay->triggerEvent.AddListener(Action<>([&] { ++relayed; }));
  // The tap lands on the roof at x = 3. The relay has no collider of its own, so its count can
  // rise only through the roof's wired event.
  Tap(beside);
  EXPECT_EQ(relayed, 1) << "the roof's touch ran the relay's TriggerEvents";
  EXPECT_EQ(h.scene().Find("Roof")->GetComponent<ColliderEvent>()->Colliders().size(), 1u);
}

}  // namespace
}  // namespace showroom::test
