#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace showroom {

class Text;

// Shows the text authored for the current sales region, read when enabled: the first entry for
// the region wins, a region without an entry leaves the label empty. Regions match exactly.
class LocalizedText : public Component {
 public:
  struct LocalizedTexts {
    std::string region;
    std::string localizationText;
  };

  std::vector<LocalizedTexts> localizeItems;

  LocalizedText() = default;
  // The label is the copy's own, found when it is created.
  LocalizedText(const LocalizedText& o) : Component(o), localizeItems(o.localizeItems) {}

  void Awake() override;
  void OnEnable() override;

 private:
  Ref<Text> text;
};

}  // namespace showroom
