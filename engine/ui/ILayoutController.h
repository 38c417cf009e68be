#pragma once

namespace showroom {

// Sets the sizes and positions of rectangles (its own or its children's) during layout.
class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
  // Controllers of their own rectangle (size fitters) run before those of their children.
  virtual bool ControlsSelf() const { return false; }
};

}  // namespace showroom
