/*
 * Finds the label at creation and rewrites it from the authored entries on each enable.
 */
#include "screen/LocalizedText.h"

#include "engine/ui/Text.h"
#include "screen/CurrentRegion.h"

namespace showroom {

void LocalizedText::Awake() { text = GetComponent<Text>(); }

void LocalizedText::OnEnable() {
  if (!text) return;
  const std::string region = CurrentRegion();
  // Cleared first, so text from an earlier region does not survive a missing entry.
  text->text.clear();
  for (const auto& item : localizeItems) {
    if (item.region == region) {
      text->text = item.localizationText;
      break;
    }
  }
}

}  // namespace showroom
