#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/RaycastResult.h"

namespace showroom {

class Canvas;
class RectTransform;

// Finds the graphics of its canvas under a screen point, front to back. Graphics hit only
// while they are ray-cast targets, not below a canvas group that stops ray casts, and inside
// every enabled RectMask2D above them.
class GraphicRaycaster : public Component {
 public:
  Canvas* canvas() const;
  void Raycast(glm::vec2 screenPoint, std::vector<RaycastResult>& results) const;

  // Where the screen point meets the rectangle's plane, in the rectangle's local space; false
  // when it misses the plane (or lies behind the camera).
  static bool ScreenPointToLocalPointInRectangle(const RectTransform& rt, glm::vec2 screenPoint,
                                                 const Canvas* canvas, glm::vec2& local, float* distance = nullptr);
  static bool RectangleContainsScreenPoint(const RectTransform& rt, glm::vec2 screenPoint, const Canvas* canvas);
};

}  // namespace showroom
