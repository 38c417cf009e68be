/*
 * A mesh; its primitive list can be empty after skips.
 */
#pragma once

#include "GltfPrimitive.h"

#include <string>
#include <vector>

namespace showroom {

struct GltfMesh {
    std::string name;
    std::vector<GltfPrimitive> primitives;
};

}  // namespace showroom
