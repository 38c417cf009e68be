#pragma once

#include <glm/glm.hpp>

#include <cstdint>

namespace showroom {

// One flat face of a primitive: a convex fan of consecutive vertices, packed as one UV1 chart.
struct MeshChart {
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    glm::vec2 size{0.0f};  // extent on the face plane, metres
};

}  // namespace showroom
