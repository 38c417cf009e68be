#pragma once

#include "engine/core/Component.h"
#include "engine/core/EventList.h"

namespace showroom {

// A horizontal one-finger swipe that begins inside a band of the screen fires the right or the
// left list once, in the first frame the finger has travelled more than swapLength pixels from
// where it began. A second finger cancels the swipe for good. The band spans the full height
// unless limitHeight holds it between a bottom and a top edge (so a swipe over a strip of the
// screen, such as an option row, leaves drags elsewhere to the orbit camera).
class SwipeEvent : public Component {
 public:
  // Band edges are authored for a screen this many pixels wide and scaled to the actual one.
  static constexpr float REFERENCE_WIDTH = 2560.f;

  float swapStartPosition = 0.f;
  float swapEndPosition = 0.f;
  float swapLength = 200.f;  // actual pixels, not scaled
  VoidEvent rightSwapEvent;
  VoidEvent leftSwapEvent;
  // The height limit: edges in reference pixels, scaled by the same factor as the band's x edges,
  // which matches a canvas scaled to the screen width. y counts up from the bottom.
  bool limitHeight = false;
  float swapBottomPosition = 0.f;
  float swapTopPosition = 0.f;

  float SwapStartPosition() const;
  float SwapEndPosition() const;
  float SwapBottomPosition() const;
  float SwapTopPosition() const;
  // Whether a swipe may begin at this screen point.
  bool InBand(float x, float y) const;

  // For buttons that do what a swipe does.
  void TriggerRight();
  void TriggerLeft();

  void Update() override;

  bool IsPressed() const { return pressed; }
  float TouchStart() const { return touchStart; }

 private:
  float touchStart = 0.f;
  bool pressed = false;
};

}  // namespace showroom
