/*
 * Scrolls a content rectangle inside a view by drag, wheel and inertia. The pointer callbacks move
 * the content directly, while LateUpdate springs it back, lets it glide, samples the drag velocity
 * and raises onValueChanged. They share viewBounds_ and contentBounds_, both in the view's local
 * space, which UpdateBounds must refresh before CalculateOffset is asked how far the content is
 * past an edge.
 */
#include "ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace showroom {

namespace {

float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0.f) return 0.f;
  // The result grows ever more slowly and stays below the view size: an overstretch of 200 in a
  // view of 200 gives about 71. The sign follows the input.
  return (1.f - 1.f / (std::abs(overStretching) * 0.55f / viewSize + 1.f)) * viewSize *
         (overStretching < 0.f ? -1.f : 1.f);
}

// Critically damped spring towards `target` (the usual game-engine smooth damp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // The floor keeps the division below from blowing up when the smoothing time is zero.
  smoothTime = std::max(0.0001f, smoothTime);
  if (dt <= 0.f) return current;
  float omega = 2.f / smoothTime;
  float x = omega * dt;
  float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTo = target;
  target = current - change;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float output = target + (change + temp) * e;
  // The two sides agree when the step has passed the target. The output then snaps to the target,
  // which also makes the velocity zero, so the spring does not swing back.
  if ((originalTo - current > 0.f) == (output > originalTo)) {
    output = originalTo;
    velocity = (output - originalTo) / dt;
  }
  return output;
}

// The walk goes on to the top, and each enabled canvas found higher up replaces the one before.
// The result is null when there is none.
Canvas* CanvasOf(const SceneObject* o) {
  Canvas* found = nullptr;
  for (; o; o = o->parent())
    for (auto* c : o->GetComponents<Canvas>())
      if (c->IsEnabled()) found = c;  // the root canvas decides the space
  return found;
}

}  // namespace

RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* v = viewport.Get()) return v;
  return gameObject() ? dynamic_cast<RectTransform*>(gameObject()->transform()) : nullptr;
}

// Makes the next LateUpdate rebuild the content's layout and record a fresh state without raising
// onValueChanged.
void ScrollRect::OnEnable() { hasPrev_ = false; }

void ScrollRect::OnDisable() {
  dragging_ = false;
  scrolling_ = false;
  velocity_ = glm::vec2(0.f);
}

bool ScrollRect::LocalCursor(const PointerEventData& e, glm::vec2& out) const {
  RectTransform* v = viewRect();
  if (!v) return false;
  return GraphicRaycaster::ScreenPointToLocalPointInRectangle(*v, e.position, CanvasOf(gameObject()), out);
}

Rect ScrollRect::ContentBoundsInView() const {
  RectTransform* v = viewRect();
  RectTransform* c = content.Get();
  if (!v || !c) return {};
  glm::vec2 mn(std::numeric_limits<float>::max()), mx(-std::numeric_limits<float>::max());
  // Taking the box around all four transformed corners accounts for any scale or rotation between
  // content and view.
  for (auto& w : c->GetWorldCorners()) {
    glm::vec2 p = glm::vec2(v->InverseTransformPoint(w));
    mn = glm::min(mn, p);
    mx = glm::max(mx, p);
  }
  return Rect::MinMax(mn, mx);
}

void ScrollRect::UpdateBounds() {
  RectTransform* v = viewRect();
  viewBounds_ = v ? v->rect() : Rect();
  contentBounds_ = ContentBoundsInView();
  RectTransform* c = content.Get();
  if (!c) return;
  // Content smaller than the view counts as view-sized, placed by its pivot.
  glm::vec2 size = contentBounds_.size(), center = contentBounds_.center();
  // The padding grows away from the pivot: content of 50 in a view of 100 with pivot 0 has its
  // centre moved by +25, so its minimum edge stays in place. This also means that the content
  // never looks smaller than the view to CalculateOffset.
  glm::vec2 excess = viewBounds_.size() - size;
  for (int a = 0; a < 2; ++a)
    if (excess[a] > 0.f) {
      center[a] -= excess[a] * (c->pivot()[a] - 0.5f);
      size[a] = viewBounds_.size()[a];
    }
  contentBounds_ = Rect(center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y);
}

// Returns the correction that brings the content back to the edge after a move by delta, or zero
// while it covers the view. With the view at 0 to 100 and content at 0 to 300, a delta of 20 in x
// opens a gap on the left and gives -20. Gaps up to 0.001 are ignored as rounding noise.
glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
  glm::vec2 offset(0.f);
  if (movementType == MovementType::Unrestricted) return offset;
  glm::vec2 mn = contentBounds_.min(), mx = contentBounds_.max();
  if (horizontal) {
    mn.x += delta.x;
    mx.x += delta.x;
    float maxOffset = viewBounds_.xMax() - mx.x, minOffset = viewBounds_.xMin() - mn.x;
    if (minOffset < -0.001f) offset.x = minOffset;
    else if (maxOffset > 0.001f) offset.x = maxOffset;
  }
  if (vertical) {
    mn.y += delta.y;
    mx.y += delta.y;
    float maxOffset = viewBounds_.yMax() - mx.y, minOffset = viewBounds_.yMin() - mn.y;
    if (maxOffset > 0.001f) offset.y = maxOffset;
    else if (minOffset < -0.001f) offset.y = minOffset;
  }
  return offset;
}

// An axis that is not scrollable keeps its current position, whatever the caller passes. The
// bounds are refreshed only if the content really moved.
void ScrollRect::SetContentAnchoredPosition(glm::vec2 position) {
  RectTransform* c = content.Get();
  if (!c) return;
  glm::vec2 current = c->anchoredPosition();
  if (!horizontal) position.x = current.x;
  if (!vertical) position.y = current.y;
  if (position != current) {
    c->SetAnchoredPosition(position);
    UpdateBounds();
  }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  // Pressing on the view stops a glide even if no drag follows.
  velocity_ = glm::vec2(0.f);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left || !IsActiveAndEnabled() || !content) return;
  UpdateBounds();
  pointerStartLocalCursor_ = glm::vec2(0.f);
  LocalCursor(e, pointerStartLocalCursor_);
  contentStartPosition_ = content->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  dragging_ = false;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || e.button != PointerEventData::InputButton::Left || !IsActiveAndEnabled() || !content) return;
  glm::vec2 local;
  if (!LocalCursor(e, local)) return;
  UpdateBounds();
  // Measured from the start of the drag rather than from the last event, so the damping below does
  // not build up from one event to the next.
  glm::vec2 position = contentStartPosition_ + (local - pointerStartLocalCursor_);
  glm::vec2 offset = CalculateOffset(position - content->anchoredPosition());
  position += offset;
  if (movementType == MovementType::Elastic) {
    // The content has just been put back on the edge; this lets it out again by the damped amount.
    // A pull of 200 past the edge of a 200 wide view shows as about 71.
    if (offset.x != 0.f) position.x -= RubberDelta(offset.x, viewBounds_.width);
    if (offset.y != 0.f) position.y -= RubberDelta(offset.y, viewBounds_.height);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!IsActiveAndEnabled() || !content) return;
  UpdateBounds();
  glm::vec2 delta = e.scrollDelta;
  // The wheel runs along y; a view that only scrolls sideways takes it along x.
  delta.y *= -1.f;
  // The stronger axis drives a view that scrolls one way only: after the sign change, a delta of
  // (5, -2) becomes (0, 5) here.
  if (vertical && !horizontal) {
    if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
    delta.x = 0.f;
  }
  if (horizontal && !vertical) {
    if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
    delta.y = 0.f;
  }
  if (dragging_) scrolling_ = true;
  glm::vec2 position = content->anchoredPosition() + delta * scrollSensitivity;
  // Only clamped movement is limited at once. An elastic view may go past the edge here, and
  // LateUpdate then springs it back.
  if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition());
  SetContentAnchoredPosition(position);
  UpdateBounds();
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.Get();
  if (!c) return;
  // The frame's layout pass comes after this; the first time round the content may not have
  // its size yet, and a stale size would pull it back as if it were over the edge.
  if (!hasPrev_) LayoutRebuilder::ForceRebuildLayoutImmediate(c);
  UpdateBounds();
  float dt = Time::unscaledDeltaTime;
  glm::vec2 offset = CalculateOffset(glm::vec2(0.f));
  // During a drag the pointer owns the position, so spring and glide wait until it ends.
  if (!dragging_ && (offset != glm::vec2(0.f) || velocity_ != glm::vec2(0.f))) {
    glm::vec2 position = c->anchoredPosition();
    for (int a = 0; a < 2; ++a) {
      if (movementType == MovementType::Elastic && offset[a] != 0.f) {
        float speed = velocity_[a];
        float smooth = scrolling_ ? elasticity * 3.f : elasticity;
        // The target is recomputed from the current offset each frame, so the spring follows an
        // edge that moves with a layout change.
        position[a] = SmoothDamp(c->anchoredPosition()[a], c->anchoredPosition()[a] + offset[a], speed, smooth, dt);
        if (std::abs(speed) < 1.f) speed = 0.f;
        velocity_[a] = speed;
      } else if (inertia) {
        // The rate is the share of speed left after one second, whatever the frame rate: at 0.135,
        // a speed of 1000 falls to 135.
        velocity_[a] *= std::pow(decelerationRate, dt);
        // Decay alone would only approach zero; the cut-off lets the content come to rest.
        if (std::abs(velocity_[a]) < 1.f) velocity_[a] = 0.f;
        position[a] += velocity_[a] * dt;
      } else {
        velocity_[a] = 0.f;
      }
    }
    if (movementType == MovementType::Clamped) {
      // Checked after the glide step, because that step may itself have carried the content over
      // the edge.
      offset = CalculateOffset(position - c->anchoredPosition());
      position += offset;
    }
    SetContentAnchoredPosition(position);
  }
  if (dragging_ && inertia && dt > 0.f) {
    glm::vec2 newVelocity = (c->anchoredPosition() - prevPosition_) / dt;
    // Blends towards the measured speed so that one uneven frame does not set the glide after
    // release. At dt 0.02 it takes 20 percent of the difference, and from 0.1 upwards all of it.
    velocity_ += (newVelocity - velocity_) * std::min(dt * 10.f, 1.f);
  }
  if (!hasPrev_ || viewBounds_ != prevViewBounds_ || contentBounds_ != prevContentBounds_ ||
      c->anchoredPosition() != prevPosition_) {
    // The state is recorded after the event, so a content position set by a listener is the one
    // the next frame compares against. The first pass only records.
    if (hasPrev_) onValueChanged.Invoke();
    UpdatePrevData();
  }
  scrolling_ = false;
}

void ScrollRect::UpdatePrevData() {
  prevPosition_ = content ? content->anchoredPosition() : glm::vec2(0.f);
  prevViewBounds_ = viewBounds_;
  prevContentBounds_ = contentBounds_;
  hasPrev_ = true;
}

// Gives 0 where the minimum edges of content and view meet and 1 where the maximum edges meet.
// With content 300, view 100 and the content's minimum 50 below the view's, the result is 50 / 200
// = 0.25.
glm::vec2 ScrollRect::normalizedPosition() {
  UpdateBounds();
  glm::vec2 out(0.f);
  for (int a = 0; a < 2; ++a) {
    float hidden = contentBounds_.size()[a] - viewBounds_.size()[a];
    // With nothing hidden there is no range to divide by, so the answer is one end or the other.
    if (hidden <= 0.f) out[a] = viewBounds_.min()[a] > contentBounds_.min()[a] ? 1.f : 0.f;
    else out[a] = (viewBounds_.min()[a] - contentBounds_.min()[a]) / hidden;
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 v) {
  SetNormalizedPosition(v.x, 0);
  SetNormalizedPosition(v.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
  RectTransform* c = content.Get();
  if (!c) return;
  UpdateBounds();
  float hidden = contentBounds_.size()[axis] - viewBounds_.size()[axis];
  // The inverse of normalizedPosition: 0.25 with 200 hidden and the view's minimum at 0 puts the
  // content's minimum at -50. The value is not clamped, so one outside 0 to 1 goes past the edge.
  float targetMin = viewBounds_.min()[axis] - value * hidden;
  float shift = targetMin - contentBounds_.min()[axis];
  if (std::abs(shift) > 0.01f) {
    glm::vec2 p = c->anchoredPosition();
    p[axis] += shift;
    // Bypasses SetContentAnchoredPosition, so this also works on an axis that the user cannot
    // scroll.
    c->SetAnchoredPosition(p);
    // Stops a running glide from carrying the content away from the requested place.
    velocity_[axis] = 0.f;
    UpdateBounds();
  }
}

}  // namespace showroom
