#pragma once

#include <glm/glm.hpp>

namespace showroom {

class Texture;

// A free triangle drawn over the 3D view, same conventions as UiQuad, colour per vertex.
struct UiTriangle {
    glm::vec2 positions[3]{};
    glm::vec2 uvs[3]{};
    glm::vec4 colors[3]{glm::vec4(1.0f), glm::vec4(1.0f), glm::vec4(1.0f)};
    const Texture* texture = nullptr;
    bool clipped = false;
    glm::vec4 clipRect{0.0f};
};

}  // namespace showroom
