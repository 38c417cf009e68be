/*
 * Keeps a UI rectangle's local position in step with its anchors. The setters store new values and
 * go through Changed to SyncPose, which derives the local x and y from the parent's rectangle;
 * children follow when the size or anchors may have changed. In the other direction,
 * OnTransformChanged compares the local position with writtenLocal_, the last value written here,
 * to tell an outside move from its own and turn it back into an anchored position.
 */
#include "RectTransform.h"

#include "engine/core/Format.h"
#include "engine/core/SceneObject.h"

namespace showroom {

namespace {
bool g_deferChildSync = false;
}

// The flag is shared by all rectangles. While it is set, a size change repositions only the
// rectangle itself, so whoever sets it has to run SyncPose(true) on the affected parents
// afterwards.
void RectTransform::SetDeferChildSync(bool defer) { g_deferChildSync = defer; }

RectTransform* RectTransform::parentRect() const { return dynamic_cast<RectTransform*>(parent()); }

Rect RectTransform::rect() const {
  glm::vec2 size = sizeDelta_;
  // The size is not cached: each call walks up the chain of parent rectangles. With a parent 400
  // wide, anchors 0 to 1 and a size delta of -20, the width is 380.
  if (auto* p = parentRect()) size += p->rect().size() * (anchorMax_ - anchorMin_);
  return Rect(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
}

glm::vec2 RectTransform::AnchorReferencePoint() const {
  RectTransform* p = parentRect();
  if (!p) return glm::vec2(0.f);
  Rect pr = p->rect();
  // The pivot also picks the point within the anchors' span: anchors 0 to 1 with pivot 0.5 refer
  // to the middle of the parent.
  glm::vec2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
  return pr.min() + pr.size() * anchor;
}

void RectTransform::SyncPose(bool recursive) {
  if (!gameObject()) return;
  glm::vec3 lp = localPosition();
  // Without a parent rectangle the transform places the rectangle: keep what it was given.
  if (!written_ && !parentRect()) anchoredPosition_ = glm::vec2(lp);
  glm::vec2 xy = AnchorReferencePoint() + anchoredPosition_;
  if (!written_ || xy != glm::vec2(lp)) {
    writtenLocal_ = xy;
    written_ = true;
    // OnTransformChanged returns at once while this is set, so a notification raised by this write
    // is not taken for an outside move.
    syncing_ = true;
    SetLocalPosition(glm::vec3(xy, lp.z));
    syncing_ = false;
  }
  writtenLocal_ = xy;
  written_ = true;
  if (!recursive) return;
  for (int i = 0; i < childCount(); ++i)
    if (auto* c = dynamic_cast<RectTransform*>(GetChild(i))) c->SyncPose(true);
}

void RectTransform::Changed(bool sizeChanged) {
  // Children only move when this rectangle's size or anchors change.
  SyncPose(sizeChanged && !g_deferChildSync);
}

void RectTransform::OnTransformChanged() {
  if (syncing_) return;
  if (!written_) {
    if (!parentRect()) anchoredPosition_ = glm::vec2(localPosition());
    return;
  }
  // Someone moved the transform itself (or re-parented it): the anchored position follows.
  glm::vec2 lp = glm::vec2(localPosition());
  if (lp != writtenLocal_) {
    anchoredPosition_ = lp - AnchorReferencePoint();
    writtenLocal_ = lp;
  } else {
    // Same local position under a possibly new parent: keep the anchored position.
    SyncPose(false);
  }
}

void RectTransform::SetAnchorMin(glm::vec2 v) { anchorMin_ = v; Changed(true); }
void RectTransform::SetAnchorMax(glm::vec2 v) { anchorMax_ = v; Changed(true); }
void RectTransform::SetAnchors(glm::vec2 mn, glm::vec2 mx) {
  anchorMin_ = mn;
  anchorMax_ = mx;
  Changed(true);
}
void RectTransform::SetPivot(glm::vec2 v) { pivot_ = v; Changed(true); }
void RectTransform::SetAnchoredPosition(glm::vec2 v) { anchoredPosition_ = v; Changed(false); }
void RectTransform::SetSizeDelta(glm::vec2 v) { sizeDelta_ = v; Changed(true); }

glm::vec2 RectTransform::offsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
glm::vec2 RectTransform::offsetMax() const { return anchoredPosition_ + sizeDelta_ * (glm::vec2(1.f) - pivot_); }

void RectTransform::SetOffsetMin(glm::vec2 v) {
  // Size and position change together so that the opposite corner stays put. With size 100, pivot
  // 0.5 and position 0, moving the minimum from -50 to -30 gives size 80 and position 10, and the
  // maximum is still 50.
  glm::vec2 offset = v - offsetMin();
  sizeDelta_ -= offset;
  anchoredPosition_ += offset * (glm::vec2(1.f) - pivot_);
  Changed(true);
}

void RectTransform::SetOffsetMax(glm::vec2 v) {
  glm::vec2 offset = v - offsetMax();
  sizeDelta_ += offset;
  anchoredPosition_ += offset * pivot_;
  Changed(true);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  int a = int(axis);
  float parentSize = 0.f;
  if (auto* p = parentRect()) parentSize = p->rect().size()[a];
  glm::vec2 sd = sizeDelta_;
  // The anchors already supply part of the size: in a parent 400 wide, anchors 0.25 to 0.75 span
  // 200, so a size of 300 needs a delta of 100.
  sd[a] = size - parentSize * (anchorMax_[a] - anchorMin_[a]);
  SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  int a = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  bool end = edge == Edge::Top || edge == Edge::Right;
  float anchorValue = end ? 1.f : 0.f;
  anchorMin_[a] = anchorValue;
  anchorMax_[a] = anchorValue;
  sizeDelta_[a] = size;
  // The inset is measured to the near edge but the position is the pivot's: inset 10 from the
  // right with size 100 and pivot 0.5 gives -60.
  anchoredPosition_[a] = end ? -inset - size * (1.f - pivot_[a]) : inset + size * pivot_[a];
  Changed(true);
}

std::array<glm::vec3, 4> RectTransform::GetLocalCorners() const {
  Rect r = rect();
  return {glm::vec3(r.x, r.y, 0.f), glm::vec3(r.x, r.yMax(), 0.f), glm::vec3(r.xMax(), r.yMax(), 0.f),
          glm::vec3(r.xMax(), r.y, 0.f)};
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
  auto c = GetLocalCorners();
  for (auto& p : c) p = TransformPoint(p);
  return c;
}

std::string RectTransform::ToString() const {
  return (gameObject() ? gameObject()->name : std::string("?")) + " (RectTransform)";
}

}  // namespace showroom
