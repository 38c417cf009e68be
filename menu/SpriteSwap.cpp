/*
 * Listens for two menu level events while enabled and shows the sprite that belongs to each, doing
 * nothing on an object without an Image.
 */
#include "menu/SpriteSwap.h"

#include "app/EventManager.h"
#include "engine/ui/Image.h"

namespace showroom {

void SpriteSwap::OnEnable() {
  EventManager::StartListening("SetMenuLevelZero", Action<>::Of(this, &SpriteSwap::SetMenuLevelZero));
  EventManager::StartListening("SetMenuLevelOne", Action<>::Of(this, &SpriteSwap::SetMenuLevelOne));
}

// Names and handlers must mirror those in OnEnable, or a listener would stay registered after the
// component is disabled.
void SpriteSwap::OnDisable() {
  EventManager::StopListening("SetMenuLevelZero", Action<>::Of(this, &SpriteSwap::SetMenuLevelZero));
  EventManager::StopListening("SetMenuLevelOne", Action<>::Of(this, &SpriteSwap::SetMenuLevelOne));
}

void SpriteSwap::SetMenuLevelOne() { Show(sprBack.Get()); }
void SpriteSwap::SetMenuLevelZero() { Show(sprOK.Get()); }

void SpriteSwap::Show(Sprite* sprite) {
  if (Image* image = GetComponent<Image>()) image->sprite = sprite;
}

}  // namespace showroom
