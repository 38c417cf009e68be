#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace showroom {

// Swaps its image's sprite when a menu level is requested: the back picture for level 1, the OK
// picture for level 0. It follows the requests, so the icon changes before the re-layout.
class SpriteSwap : public Component {
 public:
  Ref<Sprite> sprBack;
  Ref<Sprite> sprOK;

  SpriteSwap() = default;
  SpriteSwap(const SpriteSwap& o) : Component(o), sprBack(o.sprBack), sprOK(o.sprOK) {}

  void OnEnable() override;
  void OnDisable() override;

  void SetMenuLevelOne();
  void SetMenuLevelZero();

 private:
  void Show(Sprite* sprite);
};

}  // namespace showroom
