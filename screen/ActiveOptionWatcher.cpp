/*
 * Polls the group's active option each frame through the provider and, when it differs from the
 * last one seen, switches the panel off and on.
 */
#include "screen/ActiveOptionWatcher.h"

#include "app/AppController.h"
#include "config/BasicCarPreset.h"
#include "config/ICarInfoProvider.h"
#include "engine/core/SceneObject.h"

namespace showroom {

void ActiveOptionWatcher::Update() {
  ICarInfoProvider* cip = provider_ ? provider_ : AppController::instance.Get();
  BasicCarPreset* current = cip ? cip->GetCurrentConfigurationItem(groupId) : nullptr;
  // The first poll just records a baseline, so the option active at start does not count as a
  // change.
  if (!seen_) {
    seen_ = true;
    last_ = current;
    return;
  }
  if (current == last_.Get()) return;
  last_ = current;
  SceneObject* p = panel.Get();
  if (!p || !p->activeInHierarchy()) return;
  p->SetActive(false);
  p->SetActive(true);
}

}  // namespace showroom
