#pragma once

#include <glm/glm.hpp>

#include <string>

namespace showroom {

// PBR factors of one glTF material.
struct CarMaterial {
    std::string name;
    glm::vec4 baseColor{1.0f};
    float metallic = 0.0f;
    float roughness = 1.0f;
    bool blend = false;
    bool doubleSided = false;
    glm::vec3 emissive{0.0f};  // lamp glows
};

}  // namespace showroom
