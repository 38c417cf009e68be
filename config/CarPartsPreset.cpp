/*
 * Checks a fixed material list on top of what the base preset checks.
 */
#include "CarPartsPreset.h"

#include "engine/render/Material.h"

namespace showroom {

std::string CarPartsPreset::CheckFields(std::string& field) const {
  // A problem in the base is returned first, with field as the base left it; the list then goes
  // unchecked.
  if (std::string problem = BasicCarPreset::CheckFields(field); !problem.empty()) return problem;
  return CheckMaterialList(partsMaterials, "/partsMaterials", field);
}

std::vector<std::pair<std::string, std::string>> CarPartsPreset::FieldWarnings() const {
  auto warnings = BasicCarPreset::FieldWarnings();
  if (partsMaterials.empty())
    warnings.emplace_back("/partsMaterials", "expected at least one material, got an empty list; activating this preset changes no materials");
  return warnings;
}

}  // namespace showroom
