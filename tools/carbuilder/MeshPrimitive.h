#pragma once

#include "AtlasRegion.h"
#include "MeshChart.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace showroom {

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
