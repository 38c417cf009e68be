#pragma once

#include "CarMaterial.h"
#include "CarNode.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace showroom {

// The whole generated car: node 0 is the root, materials in glTF index order.
struct CarModel {
    std::vector<CarNode> nodes;
    std::vector<CarMaterial> materials;

    int FindNode(const std::string& name) const {
        for (size_t i = 0; i < nodes.size(); ++i)
            if (nodes[i].name == name) return static_cast<int>(i);
        return -1;
    }
    int FindMaterial(const std::string& name) const {
        for (size_t i = 0; i < materials.size(); ++i)
            if (materials[i].name == name) return static_cast<int>(i);
        return -1;
    }
    // Primitives drawn by a node, following a shared mesh.
    const std::vector<MeshPrimitive>& PrimitivesOf(int node) const {
        int owner = nodes[node].meshOf >= 0 ? nodes[node].meshOf : node;
        return nodes[owner].primitives;
    }
};

}  // namespace showroom
