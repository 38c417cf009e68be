#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace showroom {

// A triangle list with de-indexed attribute streams (all the same length as positions).
// Optional streams are empty when the file has none.
struct GltfPrimitive {
    // KHR_materials_variants: this material is used when one of these variants is active.
    struct VariantMapping {
        int material = -1;
        std::vector<int> variants;  // indices into GltfDocument::variants
    };

    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> tangents;  // w is the bitangent sign
    std::vector<glm::vec2> uv0;
    std::vector<glm::vec2> uv1;  // TEXCOORD_1: the baked-light set
    std::vector<glm::vec4> colors;  // RGB sets get alpha 1
    std::vector<uint32_t> indices;  // 0..n-1 when the file has no indices
    int material = -1;
    glm::vec3 boundsMin{0.0f};  // computed from positions, not taken from the file
    glm::vec3 boundsMax{0.0f};
    std::vector<VariantMapping> variantMappings;
};

}  // namespace showroom
