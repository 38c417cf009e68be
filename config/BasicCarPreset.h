#pragma once
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Ref.h"

namespace showroom {

class Sprite;

// One selectable option of a car (a colour, a wheel set, ...). A data asset, shared and never
// changed at run time; two presets are the same option only if they are the same asset.
class BasicCarPreset : public Asset {
 public:
  std::string partId;
  std::string groupId;
  Ref<Sprite> partSprite;
  // "*" for every region, else region ids separated by ";".
  std::string availableRegions = "*";
  // Part ids separated by ";"; any one of them being active suffices.
  std::string partDependencies;

  std::string KindName() const override { return "BasicCarPreset"; }

  bool IsPartAvailableInRegion(const std::string& region) const;
  bool IsPartAvailable(const std::vector<std::string>& activeParts) const;
};

// Splits at every ";" keeping empty pieces and blanks ("EU;" -> "EU", "").
std::vector<std::string> SplitPresetList(const std::string& text);

}  // namespace showroom
