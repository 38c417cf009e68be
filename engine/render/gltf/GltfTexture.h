#pragma once

#include <string>

namespace showroom {

struct GltfTexture {
    std::string name;
    int image = -1;    // -1 when the texture has no source the reader understands
    int sampler = -1;  // -1: repeat wrapping, filtering left to the renderer
};

}  // namespace showroom
