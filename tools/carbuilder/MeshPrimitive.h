#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace showroom {

// Which part of the light-map atlas a primitive's UV1 charts are packed into.
enum class AtlasRegion { NEUTRAL, BODY, DOOR, INTERIOR };

// One flat face of a primitive: a convex fan of consecutive vertices, packed as one UV1 chart.
struct MeshChart {
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    glm::vec2 size{0.0f};  // extent on the face plane, metres
};

// Geometry of one material slot. Faces are flat shaded: each face owns its vertices.
struct MeshPrimitive {
    std::string material;
    AtlasRegion region = AtlasRegion::NEUTRAL;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uv0;
    std::vector<glm::vec2> uv1;
    std::vector<glm::vec2> faceCoords;  // per vertex, metres from the chart's corner
    std::vector<uint32_t> indices;
    std::vector<MeshChart> charts;
};

}  // namespace showroom
