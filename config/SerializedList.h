#pragma once
#include <vector>

#include "engine/core/Ref.h"

namespace showroom {

class Material;

// One material list of a panel preset.
struct SerializedList {
  std::vector<Ref<Material>> mList;
};

}  // namespace showroom
