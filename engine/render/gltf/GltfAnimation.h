#pragma once

#include <string>
#include <vector>

namespace showroom {

struct GltfAnimation {
    enum class Path { Translation, Rotation, Scale, Weights };
    enum class Interpolation { Linear, Step, CubicSpline };

    struct Channel {
        int sampler = -1;
        int node = -1;
        Path path = Path::Translation;
    };

    // Keyframes: output holds componentsPerValue floats per value. Rotations are x, y, z, w.
    // For CUBICSPLINE each key has three values: in-tangent, value, out-tangent.
    struct Sampler {
        std::vector<float> input;
        std::vector<float> output;
        int componentsPerValue = 0;
        Interpolation interpolation = Interpolation::Linear;
    };

    std::string name;
    std::vector<Channel> channels;
    std::vector<Sampler> samplers;
};

}  // namespace showroom
