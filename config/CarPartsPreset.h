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
};

}  // namespace showroom
