#pragma once
#include <memory>

#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "menu/IFadeHandler.h"

namespace showroom {

class RectTransform;
class ScrollRectEx;

// Makes the horizontal ScrollRectEx on the same object snap: at a drag end the content glides
// to an element position (elements `step` apart along x, element i at content x = -i * step),
// leaning towards the last movement and kept inside the content, then reports the element it
// rests on. Drives a fade strategy over the content's fadeable elements.
class ScrollRectSnap : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  float step = 400.f;
  float slideOffset = 150.f;
  bool doubleSideFade = false;

  void Awake() override;
  void Update() override;

  void SetActionOnSnap(Action<int> act) { actionOnSnap = std::move(act); }
  // Collects the fadeable elements under the content (active ones, hierarchy order) into a
  // new fade strategy; elements added later need another call.
  void InitFadableObjects();
  // Sends the list to an element at once; it reports that element two frames later. -1 is no
  // element and does nothing. yPos has no effect.
  void SetTargetByIndex(int targetIndex, float yPos);
  void ResetVisibility();
  // Wired to the scroll view's value-changed list.
  void OnBeingMoved();

  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;

  // The snap callback, given the index of the element the list came to rest on. The menu
  // builder installs it directly.
  Action<int> actionOnSnap;

  // Replaces the fade strategy (InitFadableObjects makes the usual one).
  void SetFadeHandler(std::unique_ptr<IFadeHandler> handler) { fadeHandler = std::move(handler); }
  IFadeHandler* FadeStrategy() const { return fadeHandler.get(); }
  bool IsMoving() const { return movementNeeded; }
  float TargetPosition() const { return targetPosition; }
  float Speed() const { return speed; }
  bool IsTurboScroll() const { return turboScroll; }

 private:
  bool FindParts();
  void MovementStep();
  void CalculateTergetPosition();

  float speed = 5.f;
  // Held weakly: the list may outlive its parts.
  Ref<ScrollRectEx> scrollRect;
  bool movementNeeded = false;
  float targetPosition = 0.f;
  std::unique_ptr<IFadeHandler> fadeHandler;
  bool turboScroll = false;
  Ref<RectTransform> contentRectTransform;
};

}  // namespace showroom
