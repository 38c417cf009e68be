/*
 * Describes the components that depend on the AR or simple mode to the shared type registry, by
 * name, with their fields and the toggle's method. It does so once, however often it is called.
 */
#include "screen/RegisterModeTypes.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "screen/UIARVRToggle.h"
#include "screen/UIScreenspaceCameraFix.h"
#include "screen/UISetActiveForAR.h"

namespace showroom {

void RegisterModeTypes() {
  auto& reg = TypeRegistry::Get();
  // The first type registered below serves as the mark that all three are present.
  if (reg.Find<UISetActiveForAR>()) return;
  reg.Register<UISetActiveForAR>("UISetActiveForAR")
      .Base<Component>()
      .Field("itIsMenuButton", &UISetActiveForAR::itIsMenuButton)
      .Field("itIsNextPrevButtons", &UISetActiveForAR::itIsNextPrevButtons)
      .Field("showItOnlyInAR", &UISetActiveForAR::showItOnlyInAR)
      .Field("showItOnlyInSimple", &UISetActiveForAR::showItOnlyInSimple);
  // vrMode is not registered as a field, so it starts from its default, false.
  reg.Register<UIARVRToggle>("UIARVRToggle")
      .Base<Component>()
      .Field("enviroment", &UIARVRToggle::enviroment)
      .Field("arCamera", &UIARVRToggle::arCamera)
      .Field("vrCamera", &UIARVRToggle::vrCamera)
      .Field("buttonText", &UIARVRToggle::buttonText)
      .Field("vrOffText", &UIARVRToggle::vrOffText)
      .Field("vrOnText", &UIARVRToggle::vrOnText)
      .Method("ToggleMode", &UIARVRToggle::ToggleMode);
  // No fields: the depth it applies is a compile-time constant.
  reg.Register<UIScreenspaceCameraFix>("UIScreenspaceCameraFix").Base<Component>();
}

}  // namespace showroom
