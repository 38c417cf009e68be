#pragma once
#include "config/BasicCarPreset.h"
#include "config/IPartMaterialsProviter.h"
#include "config/SerializedList.h"

namespace showroom {

// A panel preset whose materials follow the car's active exterior colour: record k is used
// while the k-th exterior colour preset of the car (in its configurationPresets) is active.
class CarCustomPanelPreset : public BasicCarPreset, public IPartMaterialsProviter {
 public:
  std::vector<SerializedList> partsMaterialsArray;
  // Worked out anew at every read from the first active CarObject of the scene.
  std::optional<std::vector<Ref<Material>>> PartsMaterials() const override;
  std::string KindName() const override { return "CarCustomPanelPreset"; }
};

}  // namespace showroom
