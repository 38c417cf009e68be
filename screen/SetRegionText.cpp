/*
 * Finds the label at creation and writes the region's name to it on enable.
 */
#include "screen/SetRegionText.h"

#include "engine/ui/Text.h"
#include "screen/CurrentRegion.h"

namespace showroom {

void SetRegionText::Awake() { text = GetComponent<Text>(); }

void SetRegionText::OnEnable() {
  if (text) text->text = Label(CurrentRegion());
}

// "EU" gives "Region: EU"; an empty region leaves just the prefix.
std::string SetRegionText::Label(const std::string& region) {
  return std::string(PREFIX) + (region == WORLD_REGION ? std::string(WORLD_NAME) : region);
}

}  // namespace showroom
