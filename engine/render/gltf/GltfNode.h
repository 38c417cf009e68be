#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace showroom {

// One node of the hierarchy. A node given as a matrix is stored decomposed into TRS, so the
// render model only ever deals with one form. Skins are not read.
struct GltfNode {
    std::string name;  // "Node N" when the file gives none
    int parent = -1;
    std::vector<int> children;
    glm::vec3 translation{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // w, x, y, z
    glm::vec3 scale{1.0f};
    int mesh = -1;
};

}  // namespace showroom
