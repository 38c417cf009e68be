#pragma once

#include "MeshPrimitive.h"

#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

namespace showroom {

// A node of the generated scene. A node either owns its primitives or shares the mesh of
// an earlier node (the four wheels of a set use one mesh).
struct CarNode {
    std::string name;
    glm::vec3 translation{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::vector<int> children;
    std::vector<MeshPrimitive> primitives;
    int meshOf = -1;  // index of the node whose primitives this node instances, or -1
};

}  // namespace showroom
