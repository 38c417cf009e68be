#pragma once
#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace showroom {

class GraphicRaycaster;

// One UI element under a screen point.
struct RaycastResult {
  Ref<SceneObject> gameObject;
  Ref<GraphicRaycaster> module;
  float distance = 0.f;  // along the camera ray (world-space canvases), 0 on screen space
  int depth = 0;         // drawing order within the canvas: higher is in front
  int sortingOrder = 0;  // of the canvas
  glm::vec2 screenPosition{0.f};
  glm::vec3 worldPosition{0.f};
  bool isValid() const { return bool(gameObject); }
};

}  // namespace showroom
