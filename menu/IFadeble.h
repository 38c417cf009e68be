#pragma once

namespace showroom {

class Transform;

// Something a snapping list can fade: an option button, an image, a group of UI elements.
class IFadeble {
 public:
  virtual ~IFadeble() = default;
  // The element's own transform (position, sibling index, local position).
  virtual Transform* TransformObject() const = 0;
  // The last visibility applied by Fade after its clamp; 0 before the first Fade.
  virtual float AlphaValue() const = 0;
  // Make the element `degree` visible: 0 invisible, 1 opaque.
  virtual void Fade(float degree) = 0;
};

}  // namespace showroom
