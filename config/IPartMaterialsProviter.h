#pragma once
#include <optional>
#include <vector>

#include "engine/core/Ref.h"

namespace showroom {

class CarObject;
class Material;

// A preset that hands out materials: entry i goes to material group i of its category.
// No list at all (nullopt) only happens for a panel preset while no exterior colour is active.
class IPartMaterialsProviter {
 public:
  virtual ~IPartMaterialsProviter() = default;
  virtual std::optional<std::vector<Ref<Material>>> PartsMaterials() const = 0;
  // The materials when `car` is the one being configured. Only a preset whose list depends on
  // the car's state needs the car; the rest answer as PartsMaterials.
  virtual std::optional<std::vector<Ref<Material>>> PartsMaterialsFor(const CarObject* car) const {
    return PartsMaterials();
  }
};

}  // namespace showroom
