#pragma once

#include <string>

namespace showroom {

// Sampler settings kept as the OpenGL enum values glTF uses; 0 means "not given".
struct GltfSampler {
    static constexpr int REPEAT = 10497;
    static constexpr int CLAMP_TO_EDGE = 33071;
    static constexpr int MIRRORED_REPEAT = 33648;

    std::string name;
    int magFilter = 0;
    int minFilter = 0;
    int wrapS = REPEAT;
    int wrapT = REPEAT;
};

}  // namespace showroom
