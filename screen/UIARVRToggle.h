#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace showroom {

class Camera;
class SceneObject;
class Text;

// The button handler that switches an AR scene between the AR camera and a virtual camera with
// its own environment, and labels the button after each switch.
class UIARVRToggle : public Component {
 public:
  Ref<SceneObject> enviroment;
  Ref<Camera> arCamera;
  Ref<Camera> vrCamera;
  Ref<Text> buttonText;
  std::string vrOffText = "Virtual mode: Off";
  std::string vrOnText = "Virtual mode: On";

  void ToggleMode();
  bool VrMode() const { return vrMode; }

 private:
  bool vrMode = false;
};

}  // namespace showroom
