#pragma once
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IScrollHandler.h"
#include "menu/IFadeHandler.h"

namespace showroom {

class RectTransform;
class ScrollRect;

// Snapping for a plain horizontal scroll view: at a drag end, and 0.2 s after the last wheel
// step, the content glides to the nearest element position (elements `step` apart), without
// lean or limits, and back to y 0. Fades the elements on both sides of the centre marker.
class ScrollSnapSimple : public Component,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IScrollHandler {
 public:
  float step = 450.f;
  float speed = 5.f;

  void Awake() override;
  void Update() override;

  // Glides the element given by index to where the element in focus is.
  void SetElementToTheMiddleByIndex(int elementIndex);
  // Glides to content x = point.x.
  void SnapToPoint(glm::vec3 point);
  // Wired to the scroll view's value-changed list.
  void OnValuChanged();
  // Collects the fadeable elements under this object (active ones, hierarchy order).
  void InitFadable();

  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void OnScroll(PointerEventData& eventData) override;

  void SetFadeHandler(std::unique_ptr<IFadeHandler> handler) { fadeHandlerDoubleSided = std::move(handler); }
  IFadeHandler* FadeStrategy() const { return fadeHandlerDoubleSided.get(); }
  bool IsMoving() const { return movementNeeded; }
  float TargetPosition() const { return targetPosition; }
  float Timer() const { return timer; }

 private:
  bool FindParts();
  void CalculateTargetPosition();
  void MovementStep();

  bool movementNeeded = false;
  float targetPosition = 0.f;
  Action<int> actionOnSnap;  // this list reports no snap
  Ref<RectTransform> contentRectTransform;
  // Held weakly: the list may outlive its parts.
  Ref<ScrollRect> scrollRect;
  float timer = 0.2f;
  std::unique_ptr<IFadeHandler> fadeHandlerDoubleSided;
};

}  // namespace showroom
