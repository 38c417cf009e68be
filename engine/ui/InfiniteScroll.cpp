/*
 * Keeps a row of scroll entries endless by moving entries by whole multiples of the row's length
 * as the scroll position changes. Init measures the laid-out entries, and only if they suffice
 * does it switch off the layout components and subscribe Wrap to the scroll event. Wrap then
 * relies on the axis, span and entry list stored by Init.
 */
#include "engine/ui/InfiniteScroll.h"

#include <cmath>

#include "engine/core/EventList.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace showroom {

namespace {
constexpr const char* WRAP_OPERATION = "Wrap";
}

void InfiniteScroll::Start() {
  if (!initByUser) Init();
}

void InfiniteScroll::OnDestroy() { StopListening(); }

void InfiniteScroll::StopListening() {
  // Owner and operation name are the same as in the AddListener call, which is why the body can be
  // empty here.
  if (scroll_) scroll_->onValueChanged.RemoveListener(Action<>(this, WRAP_OPERATION, [] {}));
}

void InfiniteScroll::Init() {
  // Clearing the old subscription and state first lets Init run repeatedly without registering
  // Wrap twice, and leaves wrapping off when a check below returns early.
  StopListening();
  wrapping_ = false;
  items_.clear();
  scroll_ = GetComponent<ScrollRect>();
  if (!scroll_ || !scroll_->content) return;
  RectTransform* content = scroll_->content.Get();
  RectTransform* view = scroll_->viewRect();
  if (!view) return;
  // Measure the entries where the layout puts them now.
  LayoutRebuilder::ForceRebuildLayoutImmediate(content);
  // A view that scrolls both ways wraps horizontally.
  axis_ = (scroll_->vertical && !scroll_->horizontal) ? 1 : 0;

  for (int i = 0; i < content->childCount(); ++i) {
    auto* rt = dynamic_cast<RectTransform*>(content->GetChild(i));
    if (rt && rt->gameObject()->activeInHierarchy()) items_.emplace_back(rt);
  }
  if (items_.size() < 2) return;
  // The distance between the first two entries stands for all, so entries must be evenly spaced.
  // Four entries 100 apart give a span of 400, which is just enough for a view of 300.
  const float step = std::fabs(items_[1]->localPosition()[axis_] - items_[0]->localPosition()[axis_]);
  span_ = step * static_cast<float>(items_.size());
  const float viewSize = view->rect().size()[axis_];
  // Too few entries: wrapping would open gaps in the view.
  if (step <= 0.f || span_ < viewSize + step) return;

  // Left enabled, these would put the entries back at the next layout pass and undo the shifts.
  if (auto* group = content->GetComponent<HorizontalOrVerticalLayoutGroup>()) group->SetEnabled(false);
  if (auto* fitter = content->GetComponent<ContentSizeFitter>()) fitter->SetEnabled(false);
  // Ends would pull the content back; an endless row has none.
  scroll_->movementType = ScrollRect::MovementType::Unrestricted;
  wrapping_ = true;
  scroll_->onValueChanged.AddListener(Action<>(this, WRAP_OPERATION, [this] { Wrap(); }));
  Wrap();
}

void InfiniteScroll::Wrap() {
  if (!wrapping_ || !scroll_ || !scroll_->content) return;
  RectTransform* content = scroll_->content.Get();
  RectTransform* view = scroll_->viewRect();
  if (!view) return;
  // The midpoint of two opposite corners is the view's centre; it is converted to content space to
  // be comparable with the entries' local positions.
  const auto corners = view->GetWorldCorners();
  const glm::vec3 viewCenter = content->InverseTransformPoint((corners[0] + corners[2]) * 0.5f);
  const float half = span_ * 0.5f;
  for (const Ref<RectTransform>& item : items_) {
    if (!item) continue;
    const float d = item->localPosition()[axis_] - viewCenter[axis_];
    float shift = 0.f;
    // Rounding up to whole rounds brings the entry back within half a span even after a long jump.
    // With span 400 and d 250, ceil(50 / 400) is 1, so the shift is -400 and d becomes -150.
    if (d > half) shift = -span_ * std::ceil((d - half) / span_);
    else if (d < -half) shift = span_ * std::ceil((-half - d) / span_);
    if (shift == 0.f) continue;
    glm::vec2 p = item->anchoredPosition();
    p[axis_] += shift;
    item->SetAnchoredPosition(p);
  }
}

}  // namespace showroom
