/*
 * Builds the share text from the controller's current car and writes it to the label, when enabled
 * and then after every update.
 */
#include "app/ConfigurationCodeText.h"

#include "app/AppController.h"
#include "config/ConfigurationCode.h"
#include "engine/ui/Text.h"

namespace showroom {

void ConfigurationCodeText::OnEnable() { Refresh(); }

void ConfigurationCodeText::LateUpdate() { Refresh(); }

std::string ConfigurationCodeText::CarName(const AppController& app) {
  return app.currentCarGameobject ? app.currentCarGameobject->name : std::string();
}

std::string ConfigurationCodeText::CurrentCode(const AppController& app) {
  // Both references are needed: the object gives the name, the CarObject the configuration.
  if (!app.currentCar || !app.currentCarGameobject) return "";
  return ConfigurationCode::Of(CarName(app), app);
}

std::string ConfigurationCodeText::ShareLine(const AppController& app) {
  const std::string code = CurrentCode(app);
  if (code.empty()) return "";
  const CarObject& car = *app.currentCar.Get();
  std::string line = car.GetShareTitle();
  if (!car.GetShareMessage().empty()) line += (line.empty() ? "" : " - ") + car.GetShareMessage();
  // Title T, message M and code C give "T - M" above "Code C"; an empty title or message drops its
  // separator, and with both empty only "Code C" remains.
  return line + (line.empty() ? "" : "\n") + "Code " + code;
}

void ConfigurationCodeText::Refresh() {
  Text* label = shareText.Get();
  AppController* app = AppController::instance.Get();
  if (!label) return;
  const std::string line = app ? ShareLine(*app) : std::string();
  // Assigned only when it changes: a new text is laid out again.
  if (label->text != line) label->text = line;
}

}  // namespace showroom
