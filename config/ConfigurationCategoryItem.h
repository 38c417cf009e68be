#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace showroom {

// Objects switched on when the preset with this partId is chosen, off otherwise.
struct ConfigurationCategoryItem {
  std::string partId;
  std::vector<Ref<SceneObject>> itemGameObjects;
};

}  // namespace showroom
