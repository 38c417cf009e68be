#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/ModelAsset.h"

namespace showroom {

struct GltfDocument;

// Turns a glTF 2.0 file (.glb or .gltf) into a ModelAsset.
//
// The hierarchy's root is an object named after the file's stem holding the scene's root nodes;
// every node becomes an object with its name and transform converted to our frame (mirrored
// across x: the model's front stays on +z). A node with a mesh gets a MeshRenderer with one
// material slot per primitive. Materials use "Showroom/BakedLit" when their primitives carry a
// second UV set, else "Showroom/Lit" (transparent forms for blended materials). Variants go to
// a ModelVariants component on the root, animations to AnimationClip assets.
//
// What is left out or shown otherwise than the file says (skipped primitives, UV sets the
// shaders do not read, nodes past MAX_NODE_DEPTH, ...) is printed as one warning per thing,
// each beginning with the file's name, and kept in ModelAsset::warnings.
class ModelImporter {
public:
    // Levels of nodes below the scene's roots that are built; deeper nodes are left out.
    static constexpr int MAX_NODE_DEPTH = 256;

    // Null with an error naming the file when it cannot be read or is malformed.
    static std::shared_ptr<ModelAsset> Import(const std::filesystem::path& file, std::string& error);
    // From an already read document in the file's own frame (converted here).
    static std::shared_ptr<ModelAsset> FromDocument(GltfDocument document, const std::string& name);
};

// Loader form for asset stores: the model, or null with an error.
std::shared_ptr<ModelAsset> LoadModelFile(const std::string& path, std::string& error);

}  // namespace showroom
