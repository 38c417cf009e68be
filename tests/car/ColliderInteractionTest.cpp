/*
 * Checks the two static touch queries of ColliderInteraction: whether a touch is over the UI, and
 * whether a single touch hits one of a given list of colliders. The tests place boxes on different
 * layers, turn world points into pixels with PixelOf, press there and ask after a frame. Between
 * them they cover the conditions that make the hit query answer false: a second finger, UI under
 * the finger, the wrong layer, an object in front, distance and no main camera.
 */
#include "TouchPickingFixture.h"
#include "car/ColliderInteraction.h"
#include "engine/physics/SphereCollider.h"

namespace showroom::test {
namespace {

class ColliderInteractionTest : public TouchPickingTest {
 protected:
  bool Check(const std::vector<Ref<Collider>>& colliders) { return ColliderInteraction::CheckTouchColission(colliders); }
};

TEST_F(ColliderInteractionTest, PointerOverUIAsksAboutEveryTouchButNotTheMouse) {
  UiBox("button", {200, 200});
  EXPECT_FALSE(ColliderInteraction::PointerOverUI()) << "no touches";

  h.Feed(InputEvent::MouseMove({200, 200}));
  h.Step();
  EXPECT_FALSE(ColliderInteraction::PointerOverUI()) << "the mouse pointer does not count";

  // This finger stays down away from the button to the end of the test, so the later answers
  // depend on the second finger alone.
  Down(0, {900, 500});
  h.Step();
  EXPECT_FALSE(ColliderInteraction::PointerOverUI());
  Down(1, {200, 200});
  h.Step();
  EXPECT_TRUE(ColliderInteraction::PointerOverUI()) << "the second touch is over the UI";
  Up(1);
  h.Step();
  h.Step();
  EXPECT_FALSE(ColliderInteraction::PointerOverUI());
}

TEST_F(ColliderInteractionTest, SingleTouchOnTheGivenObjectsAmongClickableColliders) {
  BoxCollider* door = Part("door", {0, 0, 0}, CLICKABLE);
  auto* handle = door->gameObject()->AddComponent<SphereCollider>();  // same object, another collider
  handle->radius = 0.2f;
  BoxCollider* roof = Part("roof", {3, 0, 0}, CLICKABLE);
  const glm::vec2 onDoor = PixelOf({0, 0, -0.5f}), onRoof = PixelOf({3, 0, -0.5f});

  Down(0, onDoor);
  h.Step();
  EXPECT_TRUE(Check({door}));
  EXPECT_TRUE(Check({handle})) << "compared as scene objects, not as colliders";
  EXPECT_FALSE(Check({roof}));
  EXPECT_FALSE(Check({}));
  Move(0, onRoof);
  h.Step();
  // The finger slid from the door to the roof, so this hit comes from a moved touch and not from a
  // new press.
  EXPECT_TRUE(Check({door, roof})) << "the touch phase is not tested";
  Down(1, onDoor);
  h.Step();
  EXPECT_FALSE(Check({door, roof})) << "two touches";
}

TEST_F(ColliderInteractionTest, OnlyClickableCollidersCountOrHide) {
  BoxCollider* part = Part("part", {0, 0, 0}, CLICKABLE);
  BoxCollider* body = Part("body", {3, 0, 0}, CAR_MOVEMENT);
  // The glass shares the part's line of sight, so the first case shows that a nearer collider off
  // the Clickable layer is passed over.
  Part("glass", {0, 0, -2}, DEFAULT);                 // in front of the part, another layer
  BoxCollider* far = Part("far", {-3, 0, 105}, CLICKABLE);  // beyond 110 units from the camera
  Part("hidden", {6, 0, 0}, CLICKABLE);
  BoxCollider* hider = Part("hider", {6, 0, -2}, CLICKABLE);
  struct Case {
    // The name is printed when a case fails; aim is a world point that PixelOf turns into the
    // touch position.
    const char* name;
    glm::vec3 aim;
    std::vector<Ref<Collider>> colliders;
    bool expected;
  };
  const Case cases[] = {
      {"another layer in front does not hide", {0, 0, -2.5f}, {part}, true},
      {"a collider off the Clickable layer never counts", {3, 0, -0.5f}, {body}, false},
      {"a Clickable one in front hides the object", {6, 0, -2.5f}, {Ref<Collider>(h.scene().Find("hidden")->GetComponent<BoxCollider>())}, false},
      {"the one in front counts itself", {6, 0, -2.5f}, {hider}, true},
      {"beyond 110 units", {-3, 0, 104.5f}, {far}, false},
  };
  for (const Case& c : cases) {
    Down(0, PixelOf(c.aim));
    h.Step();
    EXPECT_EQ(Check(c.colliders), c.expected) << c.name;
    Up(0);
    // Two frames after the lift clear the touch; otherwise the next case could start with two
    // touches and fail for that reason.
    h.Step(2);
  }
}

TEST_F(ColliderInteractionTest, TouchOverTheUIIsLeftToTheUI) {
  BoxCollider* part = Part("part", {0, 0, 0}, CLICKABLE);
  const glm::vec2 p = PixelOf({0, 0, -0.5f});
  UiBox("button", p);
  Down(0, p);
  h.Step();
  EXPECT_FALSE(Check({part}));
}

TEST_F(ColliderInteractionTest, NoMainCameraNoHit) {
  BoxCollider* part = Part("part", {0, 0, 0}, CLICKABLE);
  Down(0, PixelOf({0, 0, -0.5f}));
  // The pixel is computed before the camera is switched off, so the touch itself is the same as
  // one that would hit.
  camera->SetEnabled(false);
  h.Step();
  EXPECT_FALSE(Check({part}));
}

}  // namespace
}  // namespace showroom::test
