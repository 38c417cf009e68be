#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace showroom {

class AppController;
class Text;

// Keeps a label showing the current car's share title, share message and configuration code,
// so the code read off the screen is always that of what is shown.
class ConfigurationCodeText : public Component {
 public:
  Ref<Text> shareText;

  void OnEnable() override;
  // Every frame: a preset may change from the menu, an option panel or anywhere else.
  void LateUpdate() override;

  // The code of the app's current car; empty without one.
  static std::string CurrentCode(const AppController& app);
  // What a code names the car by: its object's name, the car name of its template.
  static std::string CarName(const AppController& app);
  // "TITLE - MESSAGE" and "Code CODE" on two lines; empty without a car.
  static std::string ShareLine(const AppController& app);

 private:
  void Refresh();
};

}  // namespace showroom
