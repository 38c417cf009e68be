#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/SceneObject.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace showroom {

// An imported model: a detached object hierarchy (instantiate it with
// Scene::Instantiate(*model->Root())) and the meshes, materials, textures and clips it uses,
// which live as long as this asset.
class ModelAsset : public Asset {
public:
    ModelAsset() = default;
    ModelAsset(const ModelAsset&) = delete;

    SceneObject* Root() const { return root.get(); }

    std::unique_ptr<SceneObject> root;
    std::vector<std::shared_ptr<Mesh>> meshes;
    std::vector<std::shared_ptr<Material>> materials;  // in file order, named as in the file
    std::vector<std::shared_ptr<Texture>> textures;
    std::vector<std::shared_ptr<AnimationClip>> clips;
    std::vector<std::string> variants;
    std::vector<std::string> warnings;

    // A material or clip by name; null when absent.
    Material* FindMaterial(const std::string& name) const;
    AnimationClip* FindClip(const std::string& name) const;
    std::string KindName() const override { return "Model"; }
    // Data files carry no hierarchy (models come from model files).
    std::string CheckFields(std::string& field) const override;
};

}  // namespace showroom
