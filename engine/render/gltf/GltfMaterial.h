#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>

namespace showroom {

// A metallic-roughness material as written in the file; no defaults are baked into textures.
struct GltfMaterial {
    enum class AlphaMode { Opaque, Mask, Blend };

    struct TextureRef {
        int texture = -1;  // index into GltfDocument::textures, -1 when absent
        int texCoord = 0;  // which UV set the texture reads; only sets 0 and 1 are kept
    };

    std::string name;  // "Material N" when the file gives none
    glm::vec4 baseColorFactor{1.0f};
    TextureRef baseColorTexture;
    float metallicFactor = 1.0f;
    float roughnessFactor = 1.0f;
    TextureRef metallicRoughnessTexture;
    TextureRef normalTexture;
    float normalScale = 1.0f;
    TextureRef occlusionTexture;
    float occlusionStrength = 1.0f;
    glm::vec3 emissiveFactor{0.0f};
    TextureRef emissiveTexture;
    float emissiveStrength = 1.0f;  // KHR_materials_emissive_strength
    AlphaMode alphaMode = AlphaMode::Opaque;
    float alphaCutoff = 0.5f;
    bool doubleSided = false;
};

}  // namespace showroom
