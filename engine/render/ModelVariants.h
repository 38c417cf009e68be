#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/VariantBinding.h"

namespace showroom {

// The material variant table of an imported model (KHR_materials_variants), on its root.
// Data only: presets decide what to show.
class ModelVariants : public Component {
public:
    std::vector<std::string> variants;
    std::vector<VariantBinding> bindings;

    // Index of a variant by name, -1 when absent.
    int IndexOf(const std::string& variant) const;
    // The bindings of one variant, in table order.
    std::vector<const VariantBinding*> BindingsOf(int variant) const;
};

}  // namespace showroom
