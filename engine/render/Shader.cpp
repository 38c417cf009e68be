/*
 * Keeps a fixed table of built-in shaders, each pairing a public name with a device material name,
 * a transparency flag and an ordered property list. The table is built on first use and stays
 * constant afterwards, so pointers from Find and All remain valid until static destruction.
 * Lookups are linear scans that compare names exactly.
 */
#include "engine/render/Shader.h"

#include <memory>

namespace showroom {

namespace {

using T = ShaderPropertyType;

// Both forms share the first nine entries, indices 0 to 8; the baked one appends five and the
// other a single occlusion map. Float defaults fill all four vector components, so _Roughness
// starts as (0.5, 0.5, 0.5, 0.5).
std::vector<ShaderProperty> PbrProperties(bool baked) {
    std::vector<ShaderProperty> p = {
        {"_Color", T::Color, "baseColor", glm::vec4(1.0f)},
        {"_MainTex", T::Texture, "baseColorMap", {}},
        {"_Metallic", T::Float, "metallic", glm::vec4(0.0f)},
        {"_Roughness", T::Float, "roughness", glm::vec4(0.5f)},
        {"_MetallicGlossMap", T::Texture, "metallicRoughnessMap", {}, true},
        {"_BumpMap", T::Texture, "normalMap", {}, true},
        {"_BumpScale", T::Float, "normalScale", glm::vec4(1.0f)},
        {"_EmissionColor", T::Color, "emissive", glm::vec4(0.0f, 0.0f, 0.0f, 1.0f)},
        {"_EmissionMap", T::Texture, "emissiveMap", {}},
    };
    if (baked) {
        // The baked maps hold linear light factors.
        p.push_back({"_LMOpen", T::Texture, "lmOpen", {}, true});
        p.push_back({"_LMClose", T::Texture, "lmClose", {}, true});
        p.push_back({"_RMOpen", T::Texture, "rmOpen", {}, true});
        p.push_back({"_RMClosed", T::Texture, "rmClosed", {}, true});
        p.push_back({"_LMLerp", T::Float, "lmLerp", glm::vec4(1.0f)});
    } else {
        // Baked shaders carry occlusion in their light maps (the device has no sampler left).
        p.push_back({"_OcclusionMap", T::Texture, "occlusionMap", {}, true});
    }
    return p;
}

std::vector<ShaderProperty> UnlitProperties() {
    return {
        {"_Color", T::Color, "color", glm::vec4(1.0f)},
        {"_MainTex", T::Texture, "mainTex", {}},
    };
}

// The Shader objects live behind unique_ptr, so growth of the owning vector leaves the raw
// pointers in the other one intact.
struct Builtins {
    std::vector<std::unique_ptr<Shader>> owned;
    std::vector<const Shader*> all;
    Builtins() {
        auto add = [&](const char* name, const char* device, bool transparent, std::vector<ShaderProperty> p) {
            owned.push_back(std::make_unique<Shader>(name, device, transparent, std::move(p)));
            all.push_back(owned.back().get());
        };
        add("Showroom/BakedLit", "BakedLit", false, PbrProperties(true));
        add("Showroom/BakedLitTransparent", "BakedLitTransparent", true, PbrProperties(true));
        add("Showroom/Lit", "Lit", false, PbrProperties(false));
        // The public name lacks the "Lit" of the device name, so neither can be derived from the
        // other by a prefix rule.
        add("Showroom/Transparent", "LitTransparent", true, PbrProperties(false));
        add("Showroom/Unlit", "Unlit", false, UnlitProperties());
        add("Showroom/UnlitTransparent", "UnlitTransparent", true, UnlitProperties());
    }
};

// A function-local static is initialised once even when threads race for the first call.
const Builtins& GetBuiltins() {
    static const Builtins builtins;
    return builtins;
}

}  // namespace

Shader::Shader(std::string name, std::string deviceMaterial, bool transparent, std::vector<ShaderProperty> properties)
    : name_(std::move(name)),
      deviceMaterial_(std::move(deviceMaterial)),
      transparent_(transparent),
      properties_(std::move(properties)) {}

const ShaderProperty* Shader::FindProperty(std::string_view property) const {
    int i = PropertyIndex(property);
    return i < 0 ? nullptr : &properties_[size_t(i)];
}

// Indices depend on the shader: 9 is _LMOpen in a baked shader but _OcclusionMap in Showroom/Lit,
// where _LMOpen gives -1.
int Shader::PropertyIndex(std::string_view property) const {
    for (size_t i = 0; i < properties_.size(); ++i)
        if (properties_[i].name == property) return int(i);
    return -1;
}

const Shader* Shader::Find(std::string_view name) {
    for (const Shader* s : GetBuiltins().all)
        if (s->name() == name) return s;
    return nullptr;
}

// Needs the Showroom/Lit entry to stay in the table, as the result of Find is dereferenced
// directly.
const Shader& Shader::Default() { return *Find("Showroom/Lit"); }

const std::vector<const Shader*>& Shader::All() { return GetBuiltins().all; }

}  // namespace showroom
