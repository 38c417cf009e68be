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
  // Worked out anew at every read, for the car being configured: the application controller's
  // current car, else the first car of the scene (active ones first). Placed or not, a car
  // counts; one being destroyed does not.
  std::optional<std::vector<Ref<Material>>> PartsMaterials() const override;
  // The same for `car` when it is asking (and not being destroyed).
  std::optional<std::vector<Ref<Material>>> PartsMaterialsFor(const CarObject* car) const override;
  std::string KindName() const override { return "CarCustomPanelPreset"; }
  // At least one list, and every entry a material; an empty list inside is warned about.
  std::string CheckFields(std::string& field) const override;
  std::vector<std::pair<std::string, std::string>> FieldWarnings() const override;
};

}  // namespace showroom
