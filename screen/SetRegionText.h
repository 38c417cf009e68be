#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace showroom {

class Text;

// Names the current sales region on its label when enabled: "Region: " and the region, with
// "World" shown as "Rest of the World".
class SetRegionText : public Component {
 public:
  static constexpr const char* PREFIX = "Region: ";
  static constexpr const char* WORLD_REGION = "World";
  static constexpr const char* WORLD_NAME = "Rest of the World";

  SetRegionText() = default;
  // The label is the copy's own, found when it is created.
  SetRegionText(const SetRegionText& o) : Component(o) {}

  void Awake() override;
  void OnEnable() override;

  static std::string Label(const std::string& region);

 private:
  Ref<Text> text;
};

}  // namespace showroom
