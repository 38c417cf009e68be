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
// screen-space-camera canvas covers the screen the same way but stands in the scene, facing its
// camera at `planeDistance`, sized to fill that camera's view there. A world-space canvas is a
// rectangle placed in the scene and seen through a camera.
class Canvas : public Component {
 public:
  enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;         // higher draws later (on top) and is hit first
  Ref<Camera> worldCamera;      // world space and screen-space camera; the main camera when absent
  float planeDistance = 100.f;  // screen-space camera: distance in front of the camera

  // Canvas units to screen pixels (both screen-space modes; 1 for world space).
  float scaleFactor() const { return scaleFactor_; }
  RectTransform* rectTransform() const;
  bool isRootCanvas() const;
  // Camera that sees a canvas standing in the scene; null for an overlay, or without a camera.
  // A screen-space-camera canvas without one is laid out and drawn as an overlay.
  Camera* EventCamera() const;

  // Fits a screen-space canvas to the screen (size, scale, position; for the camera mode its
  // plane in front of the camera).
  void UpdateRootTransform(glm::vec2 screenSize);

  // Enabled root canvases of the scene in drawing order (sorting order, then scene order).
  static std::vector<Canvas*> RootCanvases(const Scene& scene);
  // Whether the canvas stands in the scene (world space, or screen space with a camera).
  bool InWorld() const { return EventCamera() != nullptr; }
  // World point to screen pixels for this canvas.
  glm::vec2 WorldToScreen(const glm::vec3& world) const;

 private:
  float scaleFactor_ = 1.f;
};

}  // namespace showroom
