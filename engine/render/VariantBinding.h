#pragma once

#include "engine/core/Ref.h"
#include "engine/render/Material.h"

namespace showroom {

class MeshRenderer;

// One entry of a model's material variant table: with the variant active, the renderer's
// slot shows the material.
struct VariantBinding {
    Ref<MeshRenderer> renderer;
    int slot = 0;
    int variant = 0;  // index into ModelVariants::variants
    Ref<Material> material;
};

}  // namespace showroom
