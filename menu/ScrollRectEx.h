#pragma once
#include "engine/core/SceneObject.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/ScrollRect.h"

namespace showroom {

// The scroll view of the menu's nested lists. A drag that begins mostly across the only
// direction this view scrolls in is handed, whole, to the drag handlers of every ancestor, so a
// vertical drag on a horizontal row still scrolls the vertical list around it. Also keeps the
// index of the list's active element.
class ScrollRectEx : public ScrollRect {
 public:
  int ActiveElement() const { return activeElement; }
  // The one-int callback form handed to option buttons.
  void SetActiveElement(int activeElementIndex) { activeElement = activeElementIndex; }

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;

  // Whether the drag under way is being handed to the ancestors.
  bool RoutesToParent() const { return routeToParent; }

 private:
  // Runs `action` on every handler of kind T on every ancestor object up to the root, in
  // component order, switched off or not.
  template <typename T, typename F> void DoForParents(F&& action) {
    for (SceneObject* p = gameObject() ? gameObject()->parent() : nullptr; p; p = p->parent())
      for (T* handler : ExecuteEvents::GetHandlers<T>(*p)) action(*handler);
  }

  int activeElement = -1;
  bool routeToParent = false;
};

}  // namespace showroom
