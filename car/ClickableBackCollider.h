#pragma once

#include "engine/core/Component.h"
#include "engine/core/EventList.h"

namespace showroom {

// A tap on the screen background: closes the side panel if it is shown, else hides the menu if
// it is shown, else shows the UI again. Exactly one of the three lists fires.
class ClickableBackCollider : public Component {
 public:
  Ref<SceneObject> leftPanel;
  Ref<SceneObject> menuObject;
  Ref<SceneObject> photoObject;  // kept for the scene data; nothing reads it
  VoidEvent leftActiveEvent;
  VoidEvent hideUIEvent;
  VoidEvent showUIEvent;

  void ScreenClicked();
};

}  // namespace showroom
