#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace showroom {

// Draws a mesh with one material per sub-mesh.
//
// Slots hold shared materials (assets handed out by models and presets) until materials() is
// read: that replaces every slot not yet owned by this renderer with its own copy (same name,
// same values) and returns the slots. Changes to those copies reach only this renderer.
// SetMaterials writes the whole array back; copies no longer in a slot are released.
class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    // A copy shares the original's slots (its copies included, kept alive) but owns none of them:
    // reading materials() on the copy makes its own.
    MeshRenderer(const MeshRenderer& other);
    ~MeshRenderer() override;

    Ref<Mesh> mesh;
    bool castShadows = true;
    bool receiveShadows = true;
    // The slots as stored (registered as "sharedMaterials" and "materials").
    std::vector<Ref<Material>> slots;

    const std::vector<Ref<Material>>& sharedMaterials() const { return slots; }
    void SetSharedMaterials(std::vector<Ref<Material>> materials);
    Ref<Material> sharedMaterial() const { return slots.empty() ? Ref<Material>() : slots[0]; }
    void SetSharedMaterial(Ref<Material> material);

    std::vector<Ref<Material>> materials();
    void SetMaterials(std::vector<Ref<Material>> materials);
    Ref<Material> material();
    void SetMaterial(Ref<Material> material);

    // True when the material is a copy this renderer made.
    bool OwnsMaterial(const Material* m) const;

    // Mesh bounds moved into world space (the box around the transformed corners).
    Bounds bounds() const;

    // Bumped when the slots or the mesh change (not when a material's values change).
    uint64_t SlotsVersion() const { return slotsVersion_; }

    // Enabled renderers in active objects, across scenes; backends walk this list.
    static const std::vector<MeshRenderer*>& Active();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ReleaseUnused();
    void Unlist();
    std::vector<std::shared_ptr<Material>> held_;  // copies kept alive, this renderer's or the original's
    std::vector<const Material*> own_;              // copies made by this renderer
    uint64_t slotsVersion_ = 1;
    size_t activeIndex_ = SIZE_MAX;
};

}  // namespace showroom
