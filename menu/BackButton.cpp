#include "menu/BackButton.h"

#include "app/EventManager.h"
#include "engine/core/SceneObject.h"

namespace showroom {

void BackButton::Back() {
  Level_1ScrollBuilder* builder = scrollBuilder.Get();
  if (!builder) return;
  if (builder->CurrentLevel() == 0) {
    if (UIAnimation* anim = uiAnimation.Get()) anim->Activate(false);
    if (SceneObject* screen = mainScreen.Get()) screen->SetActive(true);
  }
  // Closing leaves the level as it is, so this only follows a press made at level 1.
  if (builder->CurrentLevel() == 1) EventManager::TriggerEvent("SetMenuLevelZero");
}

}  // namespace showroom
