#pragma once
#include <vector>

#include "engine/render/UiQuad.h"
#include "engine/render/UiTriangle.h"
#include "engine/ui/UiDrawItem.h"

namespace showroom {

class RenderBackend;

// The UI of one frame as quads in drawing order, handed to the render backend.
class UiDrawList {
 public:
  std::vector<UiDrawItem> items;

  void Clear() { items.clear(); }
  size_t size() const { return items.size(); }
  void Add(const UiDrawItem& item) { items.push_back(item); }

  bool AllAxisAligned() const;
  // As rectangles (only meaningful when AllAxisAligned()).
  std::vector<UiQuad> ToQuads() const;
  // Two triangles per item, in order.
  std::vector<UiTriangle> ToTriangles() const;
  // Replaces the backend's overlay. Rectangles when every item is one; otherwise everything
  // goes as triangles, so the drawing order between flat and tilted items is kept.
  void Submit(RenderBackend& backend) const;
};

}  // namespace showroom
