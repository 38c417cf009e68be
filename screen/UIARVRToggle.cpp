#include "screen/UIARVRToggle.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"

namespace showroom {

void UIARVRToggle::ToggleMode() {
  vrMode = !vrMode;
  // A missing reference only skips its own part, so a half-wired button still switches the rest.
  if (buttonText) buttonText->text = vrMode ? vrOnText : vrOffText;
  if (arCamera) arCamera->SetEnabled(!vrMode);
  if (vrCamera) vrCamera->SetEnabled(vrMode);
  if (enviroment) enviroment->SetActive(vrMode);
}

}  // namespace showroom
