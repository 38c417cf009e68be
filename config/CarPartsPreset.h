#pragma once
#include "config/BasicCarPreset.h"
#include "config/IPartMaterialsProviter.h"

namespace showroom {

// A preset with a fixed material list.
class CarPartsPreset : public BasicCarPreset, public IPartMaterialsProviter {
 public:
  std::vector<Ref<Material>> partsMaterials;
  std::optional<std::vector<Ref<Material>>> PartsMaterials() const override { return partsMaterials; }
  std::string KindName() const override { return "CarPartsPreset"; }
  // Every entry must be a material. An empty list is allowed (it changes no materials), and
  // warned about: it is rarely meant.
  std::string CheckFields(std::string& field) const override;
  std::vector<std::pair<std::string, std::string>> FieldWarnings() const override;
};

}  // namespace showroom
