#pragma once
#include <string>

#include "config/ConfigurationCode.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace showroom {

class SceneObject;
class Text;

// Gives the first car of the run the configuration of a code (showroom --config): waits for the
// application controller's car, whose defaults are applied as it is created, then activates
// the code's presets through the controller. What does not fit is logged and shown on screen.
// With or without a code, the car's starting code is logged.
class ConfigurationCodeAtStart : public Component {
 public:
  std::string code;
  Ref<Text> messageText;        // the problems, one per line
  Ref<SceneObject> messagePanel;  // switched on when there are problems

  // Both: the car may appear in a routine after this frame's Update; applied before it is drawn.
  void Update() override;
  void LateUpdate() override;

  bool Done() const { return done_; }
  const ConfigurationCode::Result& Outcome() const { return result_; }

 private:
  void TryApply();
  void Show();
  bool done_ = false;
  ConfigurationCode::Result result_;
};

}  // namespace showroom
