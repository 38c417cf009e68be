#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/filament/SubMesh.h"

namespace showroom {

// Triangle mesh in our frame (left-handed, z forward). Front faces wind counter-clockwise as seen
// from the front, as in glTF: an importer that mirrors z keeps the index order. Optional lists
// are empty or have one entry per position.
struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;   // computed flat from the triangles when empty
    std::vector<glm::vec4> tangents;  // xyz tangent, w bitangent sign; derived when empty
    std::vector<glm::vec2> uv0;
    std::vector<glm::vec2> uv1;       // baked-light UVs; uv0 is used when empty
    std::vector<uint32_t> indices;
    std::vector<SubMesh> subMeshes;   // one sub-mesh over all indices when empty
};

}  // namespace showroom
