#pragma once

#include <glm/glm.hpp>

#include "engine/render/filament/DeviceHandle.h"

namespace showroom {

// A free triangle of the UI overlay, same conventions as OverlayQuad, colour per vertex.
struct OverlayTriangle {
    glm::vec2 positions[3]{};
    glm::vec2 uvs[3]{};
    glm::vec4 colors[3]{glm::vec4(1.0f), glm::vec4(1.0f), glm::vec4(1.0f)};
    TextureHandle texture;
    bool clipped = false;
    glm::vec4 clipRect{0.0f};
};

}  // namespace showroom
