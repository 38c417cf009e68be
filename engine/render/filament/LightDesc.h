#pragma once

#include <glm/glm.hpp>

namespace showroom {

// A light in our frame. Directional intensity is in lux, point intensity in lumen.
struct LightDesc {
    enum class Type { Directional, Point };
    Type type = Type::Directional;
    glm::vec3 direction{0.0f, -1.0f, 0.0f};  // the way the light travels
    glm::vec3 position{0.0f};
    glm::vec3 color{1.0f};                   // linear RGB
    float intensity = 100000.0f;
    float falloff = 10.0f;                   // point light radius in metres
    bool castShadows = false;
};

}  // namespace showroom
