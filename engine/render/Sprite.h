#pragma once

#include <glm/glm.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace showroom {

// A rectangle of a texture shown by UI images.
class Sprite : public Asset {
public:
    Ref<Texture> texture;
    glm::vec4 rect{0.0f};         // x, y, width, height in pixels of the texture
    glm::vec2 pivot{0.5f, 0.5f};  // 0..1 within the rectangle
    float pixelsPerUnit = 100.0f;

    // The rectangle's size in pixels.
    glm::vec2 NativeSize() const { return {rect.z, rect.w}; }
    std::string KindName() const override { return "Sprite"; }
    // A texture, a rectangle of positive size inside it and a positive scale.
    std::string CheckFields(std::string& field) const override;
};

}  // namespace showroom
