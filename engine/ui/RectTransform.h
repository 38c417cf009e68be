#pragma once
#include <array>

#include <glm/glm.hpp>

#include "engine/core/Transform.h"
#include "engine/ui/Rect.h"

namespace showroom {

// A Transform for UI elements: a rectangle placed relative to its parent's rectangle by anchors
// (fractions of the parent's rectangle), a pivot (fraction of its own), an anchored position
// (pivot offset from the anchor point) and a size delta (size beyond the anchors' span).
// Add it with SceneObject::AddComponent<RectTransform>(); it replaces the plain transform.
class RectTransform : public Transform {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Edge { Left, Right, Top, Bottom };

  RectTransform() = default;
  RectTransform(const RectTransform&) = default;

  glm::vec2 anchorMin() const { return anchorMin_; }
  glm::vec2 anchorMax() const { return anchorMax_; }
  glm::vec2 pivot() const { return pivot_; }
  glm::vec2 anchoredPosition() const { return anchoredPosition_; }
  glm::vec2 sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(glm::vec2 v);
  void SetAnchorMax(glm::vec2 v);
  void SetAnchors(glm::vec2 mn, glm::vec2 mx);
  void SetPivot(glm::vec2 v);
  void SetAnchoredPosition(glm::vec2 v);
  void SetSizeDelta(glm::vec2 v);
  // Offsets of the rectangle's corners from the anchor corners.
  glm::vec2 offsetMin() const;
  glm::vec2 offsetMax() const;
  void SetOffsetMin(glm::vec2 v);
  void SetOffsetMax(glm::vec2 v);

  // The rectangle in local space (origin at the pivot).
  Rect rect() const;
  // Sets the size along an axis, keeping the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors to one parent edge, `inset` from it, with this size along that edge's axis.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
  // Corners in world space: bottom-left, top-left, top-right, bottom-right.
  std::array<glm::vec3, 4> GetWorldCorners() const;
  std::array<glm::vec3, 4> GetLocalCorners() const;

  // The parent as a RectTransform, or null.
  RectTransform* parentRect() const;
  // Writes the local position implied by the anchors (and refreshes the children, whose
  // anchor points move with this rectangle).
  void SyncPose(bool recursive = true);

  std::string ToString() const override;

  // Layout passes change many rectangles; children are refreshed once at the end instead.
  static void SetDeferChildSync(bool defer);

 protected:
  void OnTransformChanged() override;

 private:
  friend void RegisterUiTypes();
  void Changed(bool sizeChanged);
  glm::vec2 AnchorReferencePoint() const;

  glm::vec2 anchorMin_{0.5f, 0.5f};
  glm::vec2 anchorMax_{0.5f, 0.5f};
  glm::vec2 pivot_{0.5f, 0.5f};
  glm::vec2 anchoredPosition_{0.f};
  glm::vec2 sizeDelta_{100.f, 100.f};
  // The local x, y this class last wrote; anything else was set through Transform directly.
  glm::vec2 writtenLocal_{0.f};
  bool written_ = false;
  bool syncing_ = false;
};

}  // namespace showroom
