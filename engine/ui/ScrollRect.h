#pragma once
#include "engine/core/EventList.h"
#include "engine/core/Ref.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IInitializePotentialDragHandler.h"
#include "engine/ui/IScrollHandler.h"
#include "engine/ui/Rect.h"
#include "engine/core/Component.h"

namespace showroom {

class RectTransform;
class Canvas;

// A viewport onto a larger content rectangle that the user drags. Drags move the content with
// the pointer; released content coasts (inertia) and, past the edges, springs back (elastic).
// The drag handlers are virtual so that subclasses can route drags elsewhere.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // this object's rectangle when absent
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;  // seconds to spring back, roughly
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept after one second
  float scrollSensitivity = 1.f;
  // Runs whenever the content moved (or the view or content changed size).
  EventList<> onValueChanged;

  glm::vec2 velocity() const { return velocity_; }
  void SetVelocity(glm::vec2 v) { velocity_ = v; }
  bool isDragging() const { return dragging_; }

  // 0..1 per axis: 0 shows the left/bottom end of the content, 1 the right/top end.
  glm::vec2 normalizedPosition();
  void SetNormalizedPosition(glm::vec2 v);
  float horizontalNormalizedPosition() { return normalizedPosition().x; }
  float verticalNormalizedPosition() { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
  void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }
  void StopMovement() { velocity_ = glm::vec2(0.f); }

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void OnScroll(PointerEventData& eventData) override;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  RectTransform* viewRect() const;

 protected:
  void SetContentAnchoredPosition(glm::vec2 position);
  void UpdateBounds();
  glm::vec2 CalculateOffset(glm::vec2 delta) const;

 private:
  void SetNormalizedPosition(float value, int axis);
  bool LocalCursor(const PointerEventData& e, glm::vec2& out) const;
  Rect ContentBoundsInView() const;
  void UpdatePrevData();

  glm::vec2 velocity_{0.f};
  bool dragging_ = false;
  bool scrolling_ = false;
  glm::vec2 pointerStartLocalCursor_{0.f};
  glm::vec2 contentStartPosition_{0.f};
  Rect viewBounds_, contentBounds_;
  Rect prevViewBounds_, prevContentBounds_;
  glm::vec2 prevPosition_{0.f};
  bool hasPrev_ = false;
};

}  // namespace showroom
