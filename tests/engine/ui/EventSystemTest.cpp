/*
 * Checks how finger and mouse input reaches UI objects. A test places boxes or buttons, feeds a
 * press, move or release and runs a frame with h.Step(), then looks at the clicks its listeners
 * recorded, the enter and exit calls, or the button's state and tint. Where only clipping or the
 * order of hits matters, it calls RaycastAll directly. The world-space panel is compared with
 * pixel sizes worked out from the camera's field of view.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UiRenderer.h"
#include "engine/render/Camera.h"
#include <cmath>

namespace showroom::testing {

// Records the pointer events its object receives.
class PointerProbe : public Component, public IPointerEnterHandler, public IPointerExitHandler {
 public:
  void OnPointerEnter(PointerEventData&) override { log.push_back("enter"); }
  void OnPointerExit(PointerEventData&) override { log.push_back("exit"); }
  // Kept in order of arrival, so comparing the whole log also catches repeated or swapped events.
  std::vector<std::string> log;
};

namespace {

class EventSystemTest : public UiTestScene {
 protected:
  // The listener appends the button's name to clicks, so a test can compare which buttons were
  // clicked and in what order. It holds a pointer to the fixture and its own copy of the name.
  Button* MakeButton(const std::string& name, glm::vec2 center, RectTransform* parent = nullptr) {
    Image* img = MakeBox(name, parent, center, {200, 100});
    auto* b = img->gameObject()->AddComponent<Button>();
    b->onClick.AddListener(Action<>([this, name] { clicks.push_back(name); }));
    return b;
  }
  // The press and the release each get their own frame, so the press has been handled before the
  // finger lifts. Up takes no position: the finger lifts where it last was.
  void Tap(int finger, glm::vec2 p) {
    Down(finger, p);
    h.Step();
    Up(finger);
    h.Step();
  }
  std::vector<std::string> clicks;
};

TEST_F(EventSystemTest, TapClicksTheButtonUnderTheFinger) {
  MakeButton("left", {500, 700});
  MakeButton("right", {1500, 700});
  Tap(0, {520, 710});
  // The button covers 650 to 750 in height, so this tap lies on its lower edge, which counts as
  // inside.
  Tap(3, {1500, 650});
  Tap(0, {1000, 700});  // between them
  EXPECT_EQ(clicks, (std::vector<std::string>{"left", "right"}));
}

TEST_F(EventSystemTest, PointerOverIsPerFinger) {
  MakeButton("b", {500, 700});
  Down(0, {500, 700});
  Down(1, {2000, 100});
  h.Step();
  EXPECT_TRUE(eventSystem->IsPointerOverGameObject(0));
  EXPECT_FALSE(eventSystem->IsPointerOverGameObject(1));
  // Finger 7 never touched the screen: an unknown finger is over nothing.
  EXPECT_FALSE(eventSystem->IsPointerOverGameObject(7));
  // The answer is there for components in the same frame the finger lands.
  Up(0);
  Up(1);
  h.Step();
  EXPECT_FALSE(eventSystem->IsPointerOverGameObject(0));
  // Only finger 0 was pressed and released over the button; finger 1 landed on empty screen.
  EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(EventSystemTest, ReleasingElsewhereOrDraggingIsNoClick) {
  MakeButton("a", {500, 700});
  MakeButton("b", {1500, 700});
  Down(0, {500, 700});
  h.Step();
  // Pressed on a and released on b: neither button may be clicked, since a click needs both halves
  // on the same one.
  Move(0, {1500, 700});
  h.Step();
  Up(0);
  h.Step();
  // Small movement within the drag threshold still clicks.
  Down(0, {500, 700});
  h.Step();
  // The finger moves 5 and 3 pixels, about 5.8 in all. The single "a" expected below comes from
  // this second gesture.
  Move(0, {505, 703});
  h.Step();
  Up(0);
  h.Step();
  EXPECT_EQ(clicks, std::vector<std::string>{"a"});
}

// The two switches differ. Without blocksRaycasts the button is not hit at all; without
// interactable it is still hit, and so still counts as under the pointer, but it is Disabled and
// does not click.
TEST_F(EventSystemTest, CanvasGroupBlocksRaycastsAndInteraction) {
  Button* b = MakeButton("b", {500, 700});
  auto* group = b->gameObject()->AddComponent<CanvasGroup>();
  group->blocksRaycasts = false;
  Tap(0, {500, 700});
  EXPECT_TRUE(clicks.empty());
  EXPECT_TRUE(eventSystem->RaycastAll({500, 700}).empty());
  group->blocksRaycasts = true;
  group->interactable = false;
  Down(0, {500, 700});
  h.Step();
  EXPECT_TRUE(eventSystem->IsPointerOverGameObject(0));  // hit, but not interactable
  EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Disabled);
  Up(0);
  h.Step();
  EXPECT_TRUE(clicks.empty());
  group->interactable = true;
  Tap(0, {500, 700});
  EXPECT_EQ(clicks, std::vector<std::string>{"b"});
}

TEST_F(EventSystemTest, MaskClipsRaycastsWhileEnabled) {
  // A 200x200 window at (400..600, 600..800); the button sticks out to the right.
  auto* window = MakeRect("window", nullptr, {0, 0}, {0, 0}, {0, 0}, {400, 600}, {200, 200});
  auto* mask = window->gameObject()->AddComponent<RectMask2D>();
  Image* img = MakeBox("wide", nullptr, {600, 700}, {300, 100});
  // Keeping the world position leaves the image at 450 to 750 across, so x = 550 is inside both it
  // and the window, while x = 700 is inside the image but 100 past the window's right edge.
  img->gameObject()->transform()->SetParent(window, true);
  EXPECT_EQ(eventSystem->RaycastAll({550, 700}).size(), 1u);
  EXPECT_TRUE(eventSystem->RaycastAll({700, 700}).empty());
  // Switching the mask off brings the hit at 700 back at once, with no frame run in between.
  mask->SetEnabled(false);
  EXPECT_EQ(eventSystem->RaycastAll({700, 700}).size(), 1u);
}

// Within a canvas the box made later lies in front. Between canvases the sorting order decides, so
// the overlay with order 5 comes before both boxes of the fixture's canvas.
TEST_F(EventSystemTest, RaycastAllIsFrontToBackAcrossCanvases) {
  Image* back = MakeBox("back", nullptr, {500, 700}, {400, 400});
  Image* front = MakeBox("front", nullptr, {500, 700}, {100, 100});
  front->raycastTarget = true;
  SceneObject* overlayObject = scene().CreateObject("Overlay");
  auto* overlay = overlayObject->AddComponent<Canvas>();
  overlay->sortingOrder = 5;
  overlayObject->AddComponent<GraphicRaycaster>();
  h.Step();
  Image* top = MakeBox("top", overlay->rectTransform(), {500, 700}, {50, 50});
  auto hits = eventSystem->RaycastAll({500, 700});
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].gameObject.Get(), top->gameObject());
  EXPECT_EQ(hits[1].gameObject.Get(), front->gameObject());
  EXPECT_EQ(hits[2].gameObject.Get(), back->gameObject());
  // A graphic that is no raycast target drops out of the hits and lets what is behind it through,
  // leaving top and back.
  front->raycastTarget = false;
  EXPECT_EQ(eventSystem->RaycastAll({500, 700}).size(), 2u);
}

TEST_F(EventSystemTest, EnterAndExitFollowTheFinger) {
  Image* a = MakeBox("a", nullptr, {500, 700}, {200, 100});
  auto* probe = a->gameObject()->AddComponent<PointerProbe>();
  // Neither canvas nor box is a button: enter and exit also reach the parents of the element that
  // was hit.
  auto* canvasProbe = canvasObject->AddComponent<PointerProbe>();
  Image* b = MakeBox("b", nullptr, {1500, 700}, {200, 100});
  (void)b;
  Down(0, {500, 700});
  h.Step();
  Move(0, {1500, 700});
  h.Step();
  Up(0);
  h.Step();
  EXPECT_EQ(probe->log, (std::vector<std::string>{"enter", "exit"}));
  // The canvas holds both elements: entered once, left only when the finger lifts.
  EXPECT_EQ(canvasProbe->log, (std::vector<std::string>{"enter", "exit"}));
}

TEST_F(EventSystemTest, ButtonTintsFollowItsStates) {
  Button* b = MakeButton("b", {500, 700});
  ColorBlock colors;
  colors.normalColor = Color(1, 1, 1, 1);
  colors.pressedColor = Color(0.5f, 0.5f, 0.5f, 1);
  colors.disabledColor = Color(0.2f, 0.2f, 0.2f, 0.5f);
  colors.colorMultiplier = 1.f;
  // Without a fade the tint is final after one frame, so the exact comparisons below hold.
  colors.fadeDuration = 0.f;  // instant
  b->SetColors(colors);
  auto* image = b->GetComponent<Image>();
  Down(0, {500, 700});
  h.Step();
  EXPECT_EQ(image->tint(), colors.pressedColor);
  Up(0);
  h.Step();
  // After the release the button stays Selected instead of going back to Normal, which is why the
  // fade below ends at selectedColor.
  EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Selected);
  b->interactable = false;
  h.Step();
  EXPECT_EQ(image->tint(), colors.disabledColor);

  // With a fade the tint takes fadeDuration to arrive.
  colors.fadeDuration = 0.2f;
  b->interactable = true;
  b->SetColors(colors);
  h.Step();
  // One frame is too short for the 0.2 second fade, which sets out from the disabled tint. Six
  // more frames must be enough to finish it exactly on the target.
  EXPECT_NE(image->tint(), colors.selectedColor);
  h.Step(6);
  EXPECT_EQ(image->tint(), colors.selectedColor);
}

}  // namespace
}  // namespace showroom::testing

namespace showroom::testing {
namespace {

class WorldCanvasTest : public UiTestScene {};

// The panel is given no worldCamera, so hits and drawing have to go through the scene's only
// camera, the one tagged MainCamera.
TEST_F(WorldCanvasTest, PanelInTheSceneIsHitAndDrawnThroughTheCamera) {
  SceneObject* cam = scene().CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>()->fieldOfView = 60.f;
  // A 2x2 unit panel 5 units ahead of the camera (200x200 canvas units at 0.01).
  SceneObject* panelObject = scene().CreateObject("Panel");
  auto* panel = panelObject->AddComponent<Canvas>();
  panel->renderMode = Canvas::RenderMode::WorldSpace;
  panelObject->AddComponent<GraphicRaycaster>();
  RectTransform* rt = panel->rectTransform();
  rt->SetSizeDelta({200, 200});
  rt->SetLocalScale({0.01f, 0.01f, 0.01f});
  rt->SetPosition({0, 0, 5});
  // Anchors from 0 to 1 with no extra size stretch the image over the whole 200x200 panel, so its
  // corners are the panel's corners.
  auto* img = MakeRect("img", rt, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->gameObject()->AddComponent<Image>();
  h.Step();
  // The centre pixel looks straight along the view axis and meets the panel 5 units away. The
  // panel shows about 499 pixels high, some 249 to each side of the centre, so (100, 100) misses
  // it.
  auto hits = eventSystem->RaycastAll({1280, 720});
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].gameObject.Get(), img->gameObject());
  EXPECT_NEAR(hits[0].distance, 5.f, 1e-3f);
  EXPECT_TRUE(eventSystem->RaycastAll({100, 100}).empty());
  UiDrawList list;
  UiRenderer::Build(scene(), list);
  ASSERT_EQ(list.size(), 1u);
  // 2 units at 5 units with a 60 degree vertical view: 1440 * (2 / (2 * 5 * tan 30)).
  float expected = 1440.f * 2.f / (2.f * 5.f * std::tan(glm::radians(30.f)));
  EXPECT_NEAR(list.items[0].corners[2].y - list.items[0].corners[0].y, expected, 1.f);
  EXPECT_NEAR((list.items[0].corners[0].x + list.items[0].corners[2].x) * 0.5f, 1280.f, 0.5f);
}

}  // namespace
}  // namespace showroom::testing

namespace showroom::testing {
namespace {

class MouseTest : public UiTestScene {};

TEST_F(MouseTest, MouseClicksWhenNoFingerIsDown) {
  int clicks = 0;
  auto* b = MakeBox("b", nullptr, {500, 700}, {200, 100})->gameObject()->AddComponent<Button>();
  b->onClick.AddListener(Action<>([&] { ++clicks; }));
  h.Feed(InputEvent::MouseButtonDown(0, {500, 700}));
  h.Step();
  // Without a finger number the question is about the mouse.
  EXPECT_TRUE(eventSystem->IsPointerOverGameObject());
  h.Feed(InputEvent::MouseButtonUp(0, {500, 700}));
  h.Step();
  EXPECT_EQ(clicks, 1);
  // A window host sends the left button as finger 0 as well: one click, not two.
  h.Feed(InputEvent::MouseButtonDown(0, {500, 700}));
  h.Feed(InputEvent::PointerDown(0, {500, 700}));
  h.Step();
  h.Feed(InputEvent::MouseButtonUp(0, {500, 700}));
  h.Feed(InputEvent::PointerUp(0, {500, 700}));
  h.Step();
  // One more frame, so that a second click arriving late would be counted too.
  h.Step();
  EXPECT_EQ(clicks, 2);
  // With no button held the mouse still has a position, and moving it off the box ends the hover.
  h.Feed(InputEvent::MouseMove({2000, 100}));
  h.Step();
  EXPECT_FALSE(eventSystem->IsPointerOverGameObject());
}

}  // namespace
}  // namespace showroom::testing
