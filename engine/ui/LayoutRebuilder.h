#pragma once
#include <glm/glm.hpp>

namespace showroom {

class RectTransform;
class Scene;

// Runs layout: sizes are gathered bottom-up and applied top-down, widths first, then heights
// (a text's height depends on its width). The frame loop runs it once per frame for every
// canvas, after late per-frame and before drawing; code that needs the result sooner forces it.
class LayoutRebuilder {
 public:
  // Lays out the tree that `rt` belongs to, from the outermost layout-driven ancestor down.
  static void ForceRebuildLayoutImmediate(RectTransform* rt);
  // Lays out the subtree below `root` (inclusive).
  static void Rebuild(RectTransform& root);
  // Fits screen-space canvases to the screen and lays out every canvas of the scene.
  static void RebuildScene(const Scene& scene, glm::vec2 screenSize);
};

}  // namespace showroom
