#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RaycastResult.h"

namespace showroom {

// The state of one pointer (a finger, or the mouse), handed to every pointer handler.
// Positions are screen pixels, origin bottom-left, y up.
class PointerEventData {
 public:
  enum class InputButton { Left, Right, Middle };
  // Finger ids are the touches'; the mouse's left button uses this id.
  static constexpr int MOUSE_LEFT_ID = -1;

  int pointerId = MOUSE_LEFT_ID;
  InputButton button = InputButton::Left;
  glm::vec2 position{0.f};
  // Movement since the previous event of this pointer.
  glm::vec2 delta{0.f};
  glm::vec2 pressPosition{0.f};
  glm::vec2 scrollDelta{0.f};
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  int clickCount = 0;
  double clickTime = 0.0;

  Ref<SceneObject> pointerEnter;     // element under the pointer
  Ref<SceneObject> pointerPress;     // handler of the press (down or click)
  Ref<SceneObject> rawPointerPress;  // element the press began on
  Ref<SceneObject> pointerDrag;      // handler of the drag
  std::vector<Ref<SceneObject>> hovered;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;

  bool IsPointerMoving() const { return delta.x != 0.f || delta.y != 0.f; }
  bool IsScrolling() const { return scrollDelta.x != 0.f || scrollDelta.y != 0.f; }
};

}  // namespace showroom
