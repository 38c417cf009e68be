#pragma once

#include "GltfAnimation.h"
#include "GltfImage.h"
#include "GltfMaterial.h"
#include "GltfMesh.h"
#include "GltfNode.h"
#include "GltfSampler.h"
#include "GltfScene.h"
#include "GltfTexture.h"

#include <string>
#include <vector>

namespace showroom {

// Everything the render model needs from one glTF file, with all indices validated.
struct GltfDocument {
    std::vector<GltfScene> scenes;
    int defaultScene = -1;
    // Roots of the default scene; every parentless node when the file has no scenes.
    std::vector<int> defaultSceneRoots;
    std::vector<GltfNode> nodes;
    std::vector<GltfMesh> meshes;
    std::vector<GltfMaterial> materials;
    std::vector<GltfTexture> textures;
    std::vector<GltfImage> images;
    std::vector<GltfSampler> samplers;
    std::vector<GltfAnimation> animations;
    std::vector<std::string> variants;  // KHR_materials_variants names, in file order
    std::vector<std::string> warnings;  // things skipped while reading
    std::string source;  // the name the file was read under; warnings and errors begin with it
    bool leftHanded = false;  // set by ConvertToLeftHanded
};

}  // namespace showroom
