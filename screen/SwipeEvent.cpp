/*
 * Follows a single touch from frame to frame. A touch that begins in the band arms the swipe, its
 * horizontal travel is measured from there, and firing, lifting or a changed finger count disarms
 * it.
 */
#include "screen/SwipeEvent.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/render/Screen.h"

namespace showroom {

float SwipeEvent::SwapStartPosition() const {
  // On a screen 1280 wide the factor is 0.5, so an edge authored at 400 lies at pixel 200.
  return swapStartPosition * (static_cast<float>(Screen::width) / REFERENCE_WIDTH);
}

float SwipeEvent::SwapEndPosition() const {
  return swapEndPosition * (static_cast<float>(Screen::width) / REFERENCE_WIDTH);
}

float SwipeEvent::SwapBottomPosition() const {
  return swapBottomPosition * (static_cast<float>(Screen::width) / REFERENCE_WIDTH);
}

float SwipeEvent::SwapTopPosition() const {
  return swapTopPosition * (static_cast<float>(Screen::width) / REFERENCE_WIDTH);
}

bool SwipeEvent::InBand(float x, float y) const {
  if (x < SwapStartPosition() || x > SwapEndPosition()) return false;
  return !limitHeight || (y >= SwapBottomPosition() && y <= SwapTopPosition());
}

void SwipeEvent::TriggerRight() { rightSwapEvent.Invoke(); }

void SwipeEvent::TriggerLeft() { leftSwapEvent.Invoke(); }

void SwipeEvent::Update() {
  const Input& input = Input::Current();
  const bool oneTouch = input.touchCount() == 1;
  const Touch& touch = input.GetTouch(0);
  const float x = touch.position.x;

  if (oneTouch && touch.phase == TouchPhase::Began && InBand(x, touch.position.y)) {
    touchStart = x;
    pressed = true;
  }

  // Tested before the distance, so the frame in which the finger lifts does not fire.
  if (!oneTouch || touch.phase == TouchPhase::Ended) {
    pressed = false;
    return;
  }
  if (!pressed) return;
  // InBand has already kept touchStart at or right of the edge, so the maximum matters only if the
  // edge moves during the swipe.
  const float d = x - std::max(touchStart, SwapStartPosition());
  if (d > swapLength) {
    // Disarmed before the listeners run, so they see IsPressed() as false.
    pressed = false;
    rightSwapEvent.Invoke();
  } else if (d < -swapLength) {
    pressed = false;
    leftSwapEvent.Invoke();
  }
}

}  // namespace showroom
