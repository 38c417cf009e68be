#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace showroom {

class Camera;
class RectTransform;
class Scene;

// The root of a UI tree. A screen-space canvas covers the screen (scaled by a CanvasScaler on
// the same object) and is drawn over the 3D view; its world units are screen pixels. A
// world-space canvas is a rectangle placed in the scene and seen through a camera.
class Canvas : public Component {
 public:
  enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;         // higher draws later (on top) and is hit first
  Ref<Camera> worldCamera;      // world space; the main camera when absent

  // Canvas units to screen pixels (screen space; 1 for world space).
  float scaleFactor() const { return scaleFactor_; }
  RectTransform* rectTransform() const;
  bool isRootCanvas() const;
  // Camera that sees a world-space canvas; null for screen space.
  Camera* EventCamera() const;

  // Fits a screen-space canvas to the screen (size, scale, position).
  void UpdateRootTransform(glm::vec2 screenSize);

  // Enabled root canvases of the scene in drawing order (sorting order, then scene order).
  static std::vector<Canvas*> RootCanvases(const Scene& scene);
  // World point to screen pixels for this canvas.
  glm::vec2 WorldToScreen(const glm::vec3& world) const;

 private:
  float scaleFactor_ = 1.f;
};

}  // namespace showroom
