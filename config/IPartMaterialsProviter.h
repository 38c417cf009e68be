#pragma once
#include <optional>
#include <vector>

#include "engine/core/Ref.h"

namespace showroom {

class Material;

// A preset that hands out materials: entry i goes to material group i of its category.
// No list at all (nullopt) only happens for a panel preset while no exterior colour is active.
class IPartMaterialsProviter {
 public:
  virtual ~IPartMaterialsProviter() = default;
  virtual std::optional<std::vector<Ref<Material>>> PartsMaterials() const = 0;
};

}  // namespace showroom
