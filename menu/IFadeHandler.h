#pragma once

namespace showroom {

// A fade strategy: a snapping list feeds it its content position and it fades the list's
// elements.
class IFadeHandler {
 public:
  virtual ~IFadeHandler() = default;
  // +1 if the content last moved towards negative x, -1 the other way, 0 before any movement.
  virtual int SlideOffsetHelper() const = 0;
  // The element in focus, as an index.
  virtual int IndexOfElementInTheMiddle() = 0;
  // Make every element opaque.
  virtual void ResetFades() = 0;
  // The content is now at x = posX; elements are `step` apart.
  virtual void OnMove(float posX, float step) = 0;
  // Called when a snap glide ends.
  virtual void HideObjectsOutOfRange() = 0;
};

}  // namespace showroom
