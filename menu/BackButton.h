#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "menu/Level_1ScrollBuilder.h"
#include "menu/UIAnimation.h"

namespace showroom {

// The menu's back control: at level 1 it asks for level 0, at level 0 it closes the menu panel
// and shows the main screen again. One press does one of the two.
class BackButton : public Component {
 public:
  Ref<UIAnimation> uiAnimation;
  Ref<SceneObject> mainScreen;
  Ref<Level_1ScrollBuilder> scrollBuilder;

  BackButton() = default;
  BackButton(const BackButton& o)
      : Component(o), uiAnimation(o.uiAnimation), mainScreen(o.mainScreen), scrollBuilder(o.scrollBuilder) {}

  void Back();
};

}  // namespace showroom
