#pragma once

#include <glm/glm.hpp>

namespace showroom {

class Texture;

// One textured, coloured rectangle drawn over the 3D view. Rects are (x, y, w, h) in pixels,
// origin bottom-left, y up; uvRect is (u, v, w, h) with v = 0 at the image's bottom. A null
// texture draws the colour alone. The texture must outlive the frame it is drawn in.
struct UiQuad {
    glm::vec4 rect{0.0f};
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};
    const Texture* texture = nullptr;
    glm::vec4 color{1.0f};
    bool clipped = false;
    glm::vec4 clipRect{0.0f};
};

}  // namespace showroom
