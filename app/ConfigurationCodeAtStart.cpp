/*
 * Tries on each update to apply the starting code, and once it has met a car, or found no
 * controller at all, reports the problems and switches itself off.
 */
#include "app/ConfigurationCodeAtStart.h"

#include "app/AppController.h"
#include "app/ConfigurationCodeText.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace showroom {

void ConfigurationCodeAtStart::Update() { TryApply(); }

void ConfigurationCodeAtStart::LateUpdate() { TryApply(); }

void ConfigurationCodeAtStart::TryApply() {
  // LateUpdate can follow a successful Update in the same frame; this keeps the code from being
  // applied twice.
  if (done_) return;
  AppController* app = AppController::instance.Get();
  if (!app) {
    if (!code.empty()) {
      result_.problems.push_back("Configuration code: no application controller in this scene, so no car to configure");
      Log::Warning(result_.problems.back());
    }
  } else if (!app->currentCar || !app->currentCarGameobject) {
    return;  // the car is still being made
  } else {
    const std::string car = ConfigurationCodeText::CarName(*app);
    if (!code.empty()) result_ = ConfigurationCode::Apply(code, car, *app);
    // The starting code in the log too: a headless run has no menu to read it from.
    Log::Info("Configuration code of " + car + ": " + ConfigurationCodeText::CurrentCode(*app));
  }
  // A missing controller also ends here, so it is reported once rather than every frame, and with
  // an empty code it passes silently.
  done_ = true;
  SetEnabled(false);
  Show();
}

void ConfigurationCodeAtStart::Show() {
  if (result_.problems.empty()) return;
  std::string lines;
  for (const std::string& p : result_.problems) lines += (lines.empty() ? "" : "\n") + p;
  if (Text* label = messageText.Get()) label->text = lines;
  if (SceneObject* panel = messagePanel.Get()) panel->SetActive(true);
}

}  // namespace showroom
