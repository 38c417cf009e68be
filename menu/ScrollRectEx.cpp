/*
 * Decides at the start of a drag whether this view or its ancestors handle it, and sends the later
 * events of that drag the same way. The choice is kept in routeToParent, so OnBeginDrag has to run
 * before OnDrag and OnEndDrag.
 */
#include "ScrollRectEx.h"

#include <cmath>

namespace showroom {

void ScrollRectEx::OnInitializePotentialDrag(PointerEventData& eventData) {
  // A press may become a drag for either level, so both get ready.
  DoForParents<IInitializePotentialDragHandler>(
      [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(eventData); });
  ScrollRect::OnInitializePotentialDrag(eventData);
}

void ScrollRectEx::OnBeginDrag(PointerEventData& eventData) {
  float dx = std::abs(eventData.delta.x), dy = std::abs(eventData.delta.y);
  // With vertical off, a delta of (2, 9) goes to the ancestors and (9, 2) stays here. A tie such
  // as (5, 5) stays too, since both tests are strict.
  if (!horizontal && dx > dy)
    routeToParent = true;
  else if (!vertical && dx < dy)
    routeToParent = true;
  else
    routeToParent = false;
  if (routeToParent)
    DoForParents<IBeginDragHandler>([&](IBeginDragHandler& h) { h.OnBeginDrag(eventData); });
  else
    ScrollRect::OnBeginDrag(eventData);
}

void ScrollRectEx::OnDrag(PointerEventData& eventData) {
  if (routeToParent)
    DoForParents<IDragHandler>([&](IDragHandler& h) { h.OnDrag(eventData); });
  else
    ScrollRect::OnDrag(eventData);
}

void ScrollRectEx::OnEndDrag(PointerEventData& eventData) {
  if (routeToParent)
    DoForParents<IEndDragHandler>([&](IEndDragHandler& h) { h.OnEndDrag(eventData); });
  else
    ScrollRect::OnEndDrag(eventData);
  // Cleared last, because the branch above still needs it.
  routeToParent = false;
}

}  // namespace showroom
