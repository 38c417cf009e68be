/*
 * Chooses the sprite in OnEnable alone, so a region change shows at the next enable.
 */
#include "screen/RegionActiveMark.h"

#include "engine/ui/Image.h"
#include "screen/CurrentRegion.h"

namespace showroom {

void RegionActiveMark::OnEnable() {
  if (!targetImage) return;
  targetImage->sprite = CurrentRegion() == targetRegion ? activeSprite : inactiveSprite;
}

}  // namespace showroom
