#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/render/MaterialValue.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace showroom {

// A shader with property values. Code may set values for names the shader does not have (they
// are kept and read back, the shader ignores them); HasProperty tells what the shader reads.
// Data files may not: there an unknown name is a typo.
// A copy is a new material with the same name and values. Every change bumps Version(), which
// backends compare to push only what changed.
class Material : public Asset {
public:
    // No shader named yet: draws with the default one, and a data file that names none is
    // refused (the name stays empty until a shader is set).
    Material();
    explicit Material(const Shader* shader, std::string name = "Material");
    Material(const Material& other);

    // Serialised form: the shader's name and the values set.
    std::string shaderName;
    std::vector<MaterialValue> values;
    // The asset this one belongs to (the model it was imported with), kept alive through it:
    // whatever reaches this asset reaches its owner.
    Ref<Asset> owner;

    const Shader& shader() const;
    void SetShader(const Shader* shader);
    bool HasProperty(std::string_view property) const { return shader().HasProperty(property); }

    void SetTexture(std::string_view property, Ref<Texture> texture);
    Ref<Texture> GetTexture(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property) const;
    void SetColor(std::string_view property, const Color& color);
    Color GetColor(std::string_view property) const;
    void SetVector(std::string_view property, const glm::vec4& value);
    glm::vec4 GetVector(std::string_view property) const;

    // Shorthands for "_Color" and "_MainTex".
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }
    Ref<Texture> mainTexture() const { return GetTexture("_MainTex"); }

    const MaterialValue* FindValue(std::string_view property) const;
    uint64_t Version() const { return version_; }
    // For edits made through the serialised fields directly.
    void MarkChanged() { ++version_; }
    std::string KindName() const override { return "Material"; }
    // A data file names a built-in shader and sets only properties it reads, each once and of
    // its kind (textures for texture properties, values for the others).
    std::string CheckFields(std::string& field) const override;

private:
    MaterialValue& ValueFor(std::string_view property);
    glm::vec4 Numeric(std::string_view property) const;
    mutable const Shader* shader_ = nullptr;
    uint64_t version_ = 1;
};

}  // namespace showroom
