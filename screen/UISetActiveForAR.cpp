/*
 * Asks the controller for mode and AR support and switches the object off if a flag rules it out.
 */
#include "screen/UISetActiveForAR.h"

#include "app/AppController.h"
#include "engine/core/SceneObject.h"

namespace showroom {

void UISetActiveForAR::OnEnable() {
  AppController* app = AppController::instance.Get();
  if (!app) return;  // nothing to judge by; left as authored
  const bool simple = app->SimpleMode();
  // One matching flag is enough to hide, so setting both showItOnly flags hides the object in both
  // modes.
  const bool hide = (!app->ARAvailable() && itIsMenuButton) ||
                    (!simple && (itIsNextPrevButtons || showItOnlyInSimple)) || (simple && showItOnlyInAR);
  if (hide) gameObject()->SetActive(false);
}

}  // namespace showroom
