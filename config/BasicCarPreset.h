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
  // A preset without a group can never be told apart from the others: refused.
  std::string CheckFields(std::string& field) const override;
  // Usable but most likely slips: a group the menu does not know (the car takes the preset, the
  // menu never shows it), no regions at all, blanks next to a ";" (ids are compared untrimmed).
  std::vector<std::pair<std::string, std::string>> FieldWarnings() const override;

  bool IsPartAvailableInRegion(const std::string& region) const;
  bool IsPartAvailable(const std::vector<std::string>& activeParts) const;
};

// Splits at every ";" keeping empty pieces and blanks ("EU;" -> "EU", "").
std::vector<std::string> SplitPresetList(const std::string& text);

class Material;
// For CheckFields of presets with material lists: an error for the first empty entry, with
// `field` set to its place (`place` + "/i"); empty when every entry is a material.
std::string CheckMaterialList(const std::vector<Ref<Material>>& list, const std::string& place, std::string& field);

}  // namespace showroom
