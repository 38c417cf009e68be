#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/ShaderProperty.h"

namespace showroom {

// A built-in surface shader and the named properties it reads. Shaders are fixed for the
// process: "Showroom/BakedLit" (PBR with baked light maps on the second UV set),
// "Showroom/BakedLitTransparent", "Showroom/Lit" (PBR, no baked-light properties),
// "Showroom/Transparent" (Lit, blended by alpha), "Showroom/Unlit" and
// "Showroom/UnlitTransparent" (texture times colour).
class Shader {
public:
    Shader(std::string name, std::string deviceMaterial, bool transparent, std::vector<ShaderProperty> properties);

    const std::string& name() const { return name_; }
    // The backend's material the shader draws with ("BakedLit", "Lit", "Unlit", ... ).
    const std::string& deviceMaterial() const { return deviceMaterial_; }
    bool transparent() const { return transparent_; }
    const std::vector<ShaderProperty>& properties() const { return properties_; }

    bool HasProperty(std::string_view property) const { return FindProperty(property) != nullptr; }
    const ShaderProperty* FindProperty(std::string_view property) const;
    int PropertyIndex(std::string_view property) const;

    // A built-in shader by name; null when there is none.
    static const Shader* Find(std::string_view name);
    static const Shader& Default();  // "Showroom/Lit"
    static const std::vector<const Shader*>& All();

private:
    std::string name_;
    std::string deviceMaterial_;
    bool transparent_ = false;
    std::vector<ShaderProperty> properties_;
};

}  // namespace showroom
