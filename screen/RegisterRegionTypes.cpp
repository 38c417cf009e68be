/*
 * Describes the region-dependent labels and marks to the shared type registry, by name, skipping
 * the lot when LocalizedText is already known.
 */
#include "screen/RegisterRegionTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screen/LocalizedText.h"
#include "screen/RegionActiveMark.h"
#include "screen/SetRegionText.h"

namespace showroom {

void RegisterRegionTypes() {
  auto& reg = TypeRegistry::Get();
  if (reg.Find<LocalizedText>()) return;
  // The entry struct is registered ahead of LocalizedText, whose localizeItems list holds it. It
  // is no component, so it names no base.
  reg.Register<LocalizedText::LocalizedTexts>("LocalizedTexts")
      .Field("region", &LocalizedText::LocalizedTexts::region)
      .Field("localizationText", &LocalizedText::LocalizedTexts::localizationText);
  reg.Register<LocalizedText>("LocalizedText")
      .Base<Component>()
      .Field("localizeItems", &LocalizedText::localizeItems);
  // No fields: it finds its label in Awake and its wording is constant.
  reg.Register<SetRegionText>("SetRegionText").Base<Component>();
  reg.Register<RegionActiveMark>("RegionActiveMark")
      .Base<Component>()
      .Field("targetRegion", &RegionActiveMark::targetRegion)
      .Field("targetImage", &RegionActiveMark::targetImage)
      .Field("activeSprite", &RegionActiveMark::activeSprite)
      .Field("inactiveSprite", &RegionActiveMark::inactiveSprite);
}

}  // namespace showroom
