/*
 * Applies a chosen preset through the app controller and wraps that step as a button callback.
 */
#include "OptionActivateCallback.h"

#include "app/AppController.h"
#include "config/BasicCarPreset.h"
#include "config/PresetGroups.h"

namespace showroom {

void ApplyMenuOption(BasicCarPreset* bcp) {
  AppController* app = AppController::instance.Get();
  if (!app || IsAbsent(bcp)) return;
  app->ActivatePreset(bcp);
  // Runs after the colour is active, because the panel takes its materials from it.
  if (bcp->groupId == PresetGroups::CAR_EXTERIOR_COLOR)
    app->ActivatePreset(app->GetCurrentConfigurationItem(PresetGroups::PANEL_COLOR));
}

Action<> OptionActivateCallback(BasicCarPreset* bcp) {
  // A Ref lets the callback outlive the preset.
  Ref<BasicCarPreset> preset(bcp);
  return Action<>(bcp, "ApplyMenuOption", [preset] {
    if (BasicCarPreset* p = preset.Get()) ApplyMenuOption(p);
  });
}

}  // namespace showroom
