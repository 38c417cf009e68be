#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/render/ShaderPropertyType.h"

namespace showroom {

// One named input of a shader: the name materials use, and the parameter the backend sets.
struct ShaderProperty {
    std::string name;        // "_LMLerp", "_MainTex", ...
    ShaderPropertyType type = ShaderPropertyType::Float;
    std::string deviceName;  // "lmLerp", "mainTex", ...
    glm::vec4 defaultValue{0.0f};  // floats use x; textures ignore it (white, flat normal)
    bool linearTexture = false;    // data maps (normals, masks, light factors) are not sRGB
};

}  // namespace showroom
