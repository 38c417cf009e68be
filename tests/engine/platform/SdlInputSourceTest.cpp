/*
 * Feeds hand-built SDL events to SdlInputSource and compares the InputEvents that come out, in
 * order and with positions. The builder functions fill in only the fields a test needs, and
 * Translate passes one event at a time to a source that keeps state between calls: the held
 * button, Ctrl, the last pointer position, the finger ids in use and the window size. Order
 * therefore matters within a test, and each test starts with a source of its own. One test sends
 * the events on through Input to see the mirrored fingers as touches.
 */
#include "engine/platform/SdlInputSource.h"

#include <SDL2/SDL.h>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/input/Input.h"

namespace showroom {
namespace {

// 160x90 window: SDL pixel (x, y) from the top is engine (x, 90 - y) from the bottom.
constexpr int W = 160, H = 90;

// x and y are given as SDL reports them, from the top. `which` names the mouse; SDL_TOUCH_MOUSEID
// there marks a mouse event that SDL made up from a touch.
SDL_Event Button(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}
SDL_Event Motion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.which = which;
  return e;
}
SDL_Event Key(bool down, SDL_Keycode key, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = key;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}
// x and y are fractions of the window from 0 to 1, not pixels, with y growing downwards. All
// fingers share one touch device, so they differ by `id` alone.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 7;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// The list is new for each call, so it shows just what this one event caused; what earlier events
// changed lives on in `s`.
std::vector<InputEvent> Translate(SdlInputSource& s, const SDL_Event& e) {
  std::vector<InputEvent> out;
  s.Translate(e, out);
  return out;
}

TEST(SdlInputSourceTest, LeftButtonIsFingerZeroWithYUp) {
  SdlInputSource s(W, H);
  // y is flipped as 90 - 20 = 70. The mouse event comes before the finger event, and comparing
  // whole vectors holds the source to that order.
  EXPECT_EQ(Translate(s, Button(true, 10, 20)),
            (std::vector<InputEvent>{InputEvent::MouseButtonDown(0, {10, 70}), InputEvent::PointerDown(0, {10, 70})}));
  EXPECT_EQ(Translate(s, Motion(30, 40)),
            (std::vector<InputEvent>{InputEvent::MouseMove({30, 50}), InputEvent::PointerMove(0, {30, 50})}));
  EXPECT_EQ(Translate(s, Button(false, 30, 40)),
            (std::vector<InputEvent>{InputEvent::MouseButtonUp(0, {30, 50}), InputEvent::PointerUp(0, {30, 50})}));
  // Without a button held the pointer only moves the mouse.
  EXPECT_EQ(Translate(s, Motion(5, 5)), (std::vector<InputEvent>{InputEvent::MouseMove({5, 85})}));
}

TEST(SdlInputSourceTest, OtherButtonsAreMouseOnlyAndSyntheticTouchMiceAreIgnored) {
  SdlInputSource s(W, H);
  EXPECT_EQ(Translate(s, Button(true, 1, 2, SDL_BUTTON_RIGHT)),
            (std::vector<InputEvent>{InputEvent::MouseButtonDown(1, {1, 88})}));
  // Were these let through, one real finger would arrive twice, as its own touch and as the left
  // button's finger 0.
  EXPECT_TRUE(Translate(s, Button(true, 1, 2, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)).empty());
  EXPECT_TRUE(Translate(s, Motion(1, 2, SDL_TOUCH_MOUSEID)).empty());
}

TEST(SdlInputSourceTest, CtrlAddsASecondFingerMirroredAboutTheCentre) {
  SdlInputSource s(W, H);
  Translate(s, Key(true, SDLK_LCTRL));
  // The points of this test lie at half the height, so only x changes in the mirror: 160 - 60 =
  // 100.
  auto down = Translate(s, Button(true, 60, 45));  // engine (60, 45): mirror (100, 45)
  ASSERT_EQ(down.size(), 3u);
  EXPECT_EQ(down[1], InputEvent::PointerDown(0, {60, 45}));
  EXPECT_EQ(down[2], InputEvent::PointerDown(1, {100, 45}));
  auto move = Translate(s, Motion(40, 45));  // apart: a pinch outwards
  EXPECT_EQ(move, (std::vector<InputEvent>{InputEvent::MouseMove({40, 45}), InputEvent::PointerMove(0, {40, 45}),
                                           InputEvent::PointerMove(1, {120, 45})}));
  // Letting go of Ctrl lifts the mirrored finger only.
  auto up = Translate(s, Key(false, SDLK_LCTRL));
  // Finger 1 is lifted at its last place, 160 - 40 = 120, and ahead of the key event; finger 0
  // stays down because the button is still held.
  EXPECT_EQ(up, (std::vector<InputEvent>{InputEvent::PointerUp(1, {120, 45}), InputEvent::KeyUp("LeftControl")}));
  EXPECT_EQ(Translate(s, Motion(50, 45)),
            (std::vector<InputEvent>{InputEvent::MouseMove({50, 45}), InputEvent::PointerMove(0, {50, 45})}));
  // Pressed again during the drag it comes back; the button release lifts both.
  auto again = Translate(s, Key(true, SDLK_RCTRL));
  // A key event carries no position, so the new finger is placed from the last motion: 160 - 50 =
  // 110.
  EXPECT_EQ(again.front(), InputEvent::PointerDown(1, {110, 45}));
  auto release = Translate(s, Button(false, 50, 45));
  EXPECT_EQ(release, (std::vector<InputEvent>{InputEvent::MouseButtonUp(0, {50, 45}), InputEvent::PointerUp(0, {50, 45}),
                                              InputEvent::PointerUp(1, {110, 45})}));
}

TEST(SdlInputSourceTest, MirroredFingersPinchThroughInput) {
  SdlInputSource s(W, H);
  Input input;
  std::vector<InputEvent> frame;
  s.Translate(Key(true, SDLK_LCTRL), frame);
  s.Translate(Button(true, 70, 45), frame);
  input.BeginFrame(frame);
  ASSERT_EQ(input.touchCount(), 2);
  float before = glm::distance(input.GetTouch(0).position, input.GetTouch(1).position);
  frame.clear();
  s.Translate(Motion(30, 45), frame);
  input.BeginFrame(frame);
  ASSERT_EQ(input.touchCount(), 2);
  // 70 mirrors to 90, which is 20 apart; after the motion 30 mirrors to 130, which is 100 apart.
  EXPECT_FLOAT_EQ(before, 20.0f);
  EXPECT_FLOAT_EQ(glm::distance(input.GetTouch(0).position, input.GetTouch(1).position), 100.0f);
  EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Moved);
}

TEST(SdlInputSourceTest, LosingFocusMidDragCancelsTheMouseFingers) {
  SdlInputSource s(W, H);
  Translate(s, Key(true, SDLK_LCTRL));
  Translate(s, Button(true, 60, 45));
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  // The held button also gets its release, at the last known position, so that whoever follows
  // button events does not see it stay pressed.
  EXPECT_EQ(Translate(s, focus), (std::vector<InputEvent>{InputEvent::PointerCancel(0), InputEvent::PointerCancel(1),
                                                          InputEvent::MouseButtonUp(0, {60, 45})}));
  // The release that follows elsewhere changes nothing; motion is plain mouse motion again.
  EXPECT_EQ(Translate(s, Button(false, 60, 45)), (std::vector<InputEvent>{InputEvent::MouseButtonUp(0, {60, 45})}));
  EXPECT_EQ(Translate(s, Motion(10, 45)), (std::vector<InputEvent>{InputEvent::MouseMove({10, 45})}));
}

TEST(SdlInputSourceTest, WheelKeysAndRepeats) {
  SdlInputSource s(W, H);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 2;
  wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  auto w = Translate(s, wheel);
  ASSERT_EQ(w.size(), 1u);
  EXPECT_FLOAT_EQ(w[0].wheelDelta, 2 * SdlInputSource::WHEEL_NOTCH);
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  // FLIPPED tells that SDL's sign is reversed, so the same y of 2 must come out negative.
  EXPECT_FLOAT_EQ(Translate(s, wheel)[0].wheelDelta, -2 * SdlInputSource::WHEEL_NOTCH);

  EXPECT_EQ(Translate(s, Key(true, SDLK_ESCAPE)), (std::vector<InputEvent>{InputEvent::KeyDown("Escape")}));
  EXPECT_TRUE(Translate(s, Key(true, SDLK_ESCAPE, true)).empty());  // auto-repeat
  EXPECT_EQ(Translate(s, Key(false, SDLK_ESCAPE)), (std::vector<InputEvent>{InputEvent::KeyUp("Escape")}));
  EXPECT_TRUE(Translate(s, Key(true, SDLK_CAPSLOCK)).empty());  // unnamed keys are dropped

  const std::vector<std::pair<SDL_Keycode, std::string>> names = {
      {SDLK_a, "A"},           {SDLK_z, "Z"},         {SDLK_SPACE, "Space"},          {SDLK_RETURN, "Return"},
      {SDLK_LSHIFT, "LeftShift"}, {SDLK_LCTRL, "LeftControl"}, {SDLK_1, "Alpha1"}, {SDLK_F5, "F5"},
      {SDLK_UP, "UpArrow"}};
  for (const auto& [key, name] : names) EXPECT_EQ(SdlInputSource::KeyName(key), name);
}

TEST(SdlInputSourceTest, RealFingersGetFreeIdsAndScreenPixels) {
  SdlInputSource s(W, H);
  // The mouse holds finger 0, so the first real finger becomes 1, the next 2.
  Translate(s, Button(true, 0, 0));
  auto a = Translate(s, Finger(SDL_FINGERDOWN, 1001, 0.5f, 0.25f));
  ASSERT_EQ(a.size(), 1u);
  // x is 0.5 * 160 = 80 and y is (1 - 0.25) * 90 = 67.5.
  EXPECT_EQ(a[0], InputEvent::PointerDown(1, {80.0f, 67.5f}));
  EXPECT_EQ(Translate(s, Finger(SDL_FINGERDOWN, 1002, 0.f, 1.f)), (std::vector<InputEvent>{InputEvent::PointerDown(2, {0, 0})}));
  EXPECT_EQ(Translate(s, Finger(SDL_FINGERMOTION, 1001, 1.f, 0.f)),
            (std::vector<InputEvent>{InputEvent::PointerMove(1, {160, 90})}));
  EXPECT_EQ(Translate(s, Finger(SDL_FINGERUP, 1001, 1.f, 0.f)),
            (std::vector<InputEvent>{InputEvent::PointerUp(1, {160, 90})}));
  // A finger never seen going down is ignored; a freed id is handed out again.
  EXPECT_TRUE(Translate(s, Finger(SDL_FINGERMOTION, 5555, 0.1f, 0.1f)).empty());
  // Id 1 is free since finger 1001 went up, while the mouse still holds 0 and finger 1002 holds 2.
  EXPECT_EQ(Translate(s, Finger(SDL_FINGERDOWN, 1003, 0.f, 1.f))[0].fingerId, 1);
}

TEST(SdlInputSourceTest, ResizeChangesTheFlipAndQuitIsRemembered) {
  SdlInputSource s(W, H);
  SDL_Event resize{};
  resize.type = SDL_WINDOWEVENT;
  resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  resize.window.data1 = 320;
  resize.window.data2 = 180;
  // A resize gives no input event; the size waits until TakeResize fetches it, and only once: the
  // second call returns false.
  EXPECT_TRUE(Translate(s, resize).empty());
  int w = 0, h = 0;
  ASSERT_TRUE(s.TakeResize(w, h));
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 180);
  EXPECT_FALSE(s.TakeResize(w, h));
  // The new height is used for the flip: 180 - 0 = 180, where the old one would give 90.
  EXPECT_EQ(Translate(s, Motion(0, 0))[0], InputEvent::MouseMove({0, 180}));

  EXPECT_FALSE(s.quitRequested());
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  Translate(s, close);
  EXPECT_TRUE(s.quitRequested());
}

}  // namespace
}  // namespace showroom
