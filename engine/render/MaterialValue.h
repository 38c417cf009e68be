#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace showroom {

// A property value set on a material: a texture, or a float (x), colour or vector.
struct MaterialValue {
    std::string name;
    glm::vec4 value{0.0f};
    Ref<Texture> texture;
    bool isTexture = false;
};

}  // namespace showroom
