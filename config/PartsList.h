#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"

namespace showroom {

// One material group: the renderers that take one entry of a preset's materials.
struct PartsList {
  std::vector<Ref<MeshRenderer>> parts;
};

}  // namespace showroom
