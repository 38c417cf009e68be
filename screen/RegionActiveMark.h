#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace showroom {

class Image;

// Marks a region button when enabled: its image shows the active picture while its region is
// the current one (exact match), the inactive one otherwise.
class RegionActiveMark : public Component {
 public:
  std::string targetRegion;
  Ref<Image> targetImage;
  Ref<Sprite> activeSprite;
  Ref<Sprite> inactiveSprite;

  RegionActiveMark() = default;
  RegionActiveMark(const RegionActiveMark& o)
      : Component(o), targetRegion(o.targetRegion), targetImage(o.targetImage),
        activeSprite(o.activeSprite), inactiveSprite(o.inactiveSprite) {}

  void OnEnable() override;
};

}  // namespace showroom
