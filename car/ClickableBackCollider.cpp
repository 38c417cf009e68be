/*
 * Picks one event list by what is on screen; an unset panel, or one under an inactive parent,
 * counts as hidden.
 */
#include "car/ClickableBackCollider.h"

#include "engine/core/SceneObject.h"

namespace showroom {

void ClickableBackCollider::ScreenClicked() {
  if (leftPanel && leftPanel->activeInHierarchy()) {
    leftActiveEvent.Invoke();
  } else if (menuObject && menuObject->activeInHierarchy()) {
    hideUIEvent.Invoke();
  } else {
    showUIEvent.Invoke();
  }
}

}  // namespace showroom
