/*
 * Each frame, copies whether the group has a current preset into the target's own active flag.
 */
#include "app/ShownWhileGroupActive.h"

#include "app/AppController.h"
#include "engine/core/SceneObject.h"

namespace showroom {

void ShownWhileGroupActive::LateUpdate() {
  SceneObject* shown = target.Get();
  if (!shown) return;
  AppController* app = AppController::instance.Get();
  // Without an app controller the target is hidden too.
  const bool active = app && app->GetCurrentConfigurationItem(groupId) != nullptr;
  // SetActive runs only on a change.
  if (shown->activeSelf() != active) shown->SetActive(active);
}

}  // namespace showroom
