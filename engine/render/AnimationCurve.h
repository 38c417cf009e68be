#pragma once

#include <string>
#include <vector>

namespace showroom {

// Keyframes of one animated property of one object of a model.
struct AnimationCurve {
    // Path of the object below the model's root ("TestCar/Door_FL"); empty for the root itself.
    std::string path;
    // "localPosition", "localRotation" (quaternion x, y, z, w), "localScale" or "weights".
    std::string property;
    // "linear", "step" or "cubic" (cubic keys hold in-tangent, value, out-tangent).
    std::string interpolation = "linear";
    int components = 0;          // floats per value
    std::vector<float> times;    // seconds
    std::vector<float> values;   // components per value, values per key as interpolation says
};

}  // namespace showroom
