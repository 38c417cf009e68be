#pragma once

#include <string>
#include <vector>

namespace showroom {

// A glTF scene: a named list of root node indices.
struct GltfScene {
    std::string name;
    std::vector<int> nodes;
};

}  // namespace showroom
