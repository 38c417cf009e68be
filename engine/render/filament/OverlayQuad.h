#pragma once

#include <glm/glm.hpp>

#include "engine/render/filament/DeviceHandle.h"

namespace showroom {

// One textured, coloured rectangle of the UI overlay. Rects are (x, y, w, h) in pixels with the
// origin at the bottom-left and y up; uvRect is (u, v, w, h) with v = 0 at the image's bottom.
// An invalid texture draws the colour alone.
struct OverlayQuad {
    glm::vec4 rect{0.0f};
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};
    TextureHandle texture;
    glm::vec4 color{1.0f};
    bool clipped = false;
    glm::vec4 clipRect{0.0f};
};

}  // namespace showroom
