/*
 * Stores a material as a shader name plus a list of named values and resolves both when asked.
 * Setters go through ValueFor, which finds or appends the entry and raises the version. Numeric
 * getters fall back to the shader's default and then to zero. CheckFields applies the stricter
 * rules for data files.
 */
#include "engine/render/Material.h"

namespace showroom {

Material::Material() { name = "Material"; }

Material::Material(const Shader* shader, std::string materialName) {
    name = std::move(materialName);
    SetShader(shader);
}

// The version is not copied: a copy starts again at 1, so version numbers compare only within one
// material.
Material::Material(const Material& other)
    : Asset(other), shaderName(other.shaderName), values(other.values), owner(other.owner), shader_(other.shader_) {}

const Shader& Material::shader() const {
    // The name is the source of truth (loaders write it); the pointer only caches the lookup.
    if (!shader_ || shader_->name() != shaderName) {
        // An unknown name leaves shaderName as it is, so the lookup is repeated on the next call
        // and starts working once a shader of that name can be found.
        shader_ = Shader::Find(shaderName);
        if (!shader_) shader_ = &Shader::Default();
    }
    return *shader_;
}

void Material::SetShader(const Shader* shader) {
    shader_ = shader ? shader : &Shader::Default();
    shaderName = shader_->name();
    ++version_;
}

const MaterialValue* Material::FindValue(std::string_view property) const {
    for (const MaterialValue& v : values)
        if (v.name == property) return &v;
    return nullptr;
}

// The version goes up before the caller writes, even if the new value equals the old one. The
// returned reference points into values, so it holds only until another entry is appended.
MaterialValue& Material::ValueFor(std::string_view property) {
    ++version_;
    for (MaterialValue& v : values)
        if (v.name == property) return v;
    values.push_back({std::string(property), glm::vec4(0.0f), {}, false});
    return values.back();
}

glm::vec4 Material::Numeric(std::string_view property) const {
    // An entry holding a texture does not count as a number; the shader's default answers instead.
    if (const MaterialValue* v = FindValue(property); v && !v->isTexture && !v->texture.WasSet()) return v->value;
    if (const ShaderProperty* p = shader().FindProperty(property)) return p->defaultValue;
    return glm::vec4(0.0f);
}

void Material::SetTexture(std::string_view property, Ref<Texture> texture) {
    MaterialValue& v = ValueFor(property);
    v.isTexture = true;
    v.texture = texture;
}

Ref<Texture> Material::GetTexture(std::string_view property) const {
    const MaterialValue* v = FindValue(property);
    // Data files may give a texture without the flag.
    return v && (v->isTexture || v->texture.WasSet()) ? v->texture : Ref<Texture>();
}

void Material::SetFloat(std::string_view property, float value) {
    MaterialValue& v = ValueFor(property);
    // The flag alone does not decide: Numeric and GetTexture also ask texture.WasSet(), so the
    // reference is dropped too.
    v.isTexture = false;
    v.texture = nullptr;
    v.value = glm::vec4(value, 0.0f, 0.0f, 0.0f);
}

float Material::GetFloat(std::string_view property) const { return Numeric(property).x; }

void Material::SetColor(std::string_view property, const Color& color) { SetVector(property, color.ToVec4()); }

Color Material::GetColor(std::string_view property) const {
    glm::vec4 v = Numeric(property);
    return {v.x, v.y, v.z, v.w};
}

void Material::SetVector(std::string_view property, const glm::vec4& value) {
    MaterialValue& v = ValueFor(property);
    v.isTexture = false;
    v.texture = nullptr;
    v.value = value;
}

glm::vec4 Material::GetVector(std::string_view property) const { return Numeric(property); }

namespace {

template <typename List, typename Name>
std::string QuotedList(const List& items, Name name) {
    std::string out;
    for (const auto& item : items) out += (out.empty() ? "\"" : ", \"") + std::string(name(item)) + "\"";
    return out;
}

}  // namespace

// Returns the first problem found and puts its place in field; an empty result means no problem,
// and field is then untouched.
std::string Material::CheckFields(std::string& field) const {
    // Looks the name up directly, because shader() would hide a bad name behind the default
    // shader.
    const Shader* s = Shader::Find(shaderName);
    if (!s) {
        field = "/shader";
        std::string names = QuotedList(Shader::All(), [](const Shader* x) { return x->name(); });
        if (shaderName.empty()) return "expected a shader name, one of " + names;
        return "expected one of the shaders " + names + ", got \"" + shaderName + "\"";
    }
    for (size_t i = 0; i < values.size(); ++i) {
        const MaterialValue& v = values[i];
        const std::string place = "/values/" + std::to_string(i);
        const ShaderProperty* p = s->FindProperty(v.name);
        if (!p) {
            field = place + "/name";
            return "expected a property of " + s->name() + " (" +
                   QuotedList(s->properties(), [](const ShaderProperty& x) { return x.name; }) + "), got \"" + v.name + "\"";
        }
        // Only earlier entries are compared, so the later duplicate is reported: with one name at
        // 0 and 2, field becomes /values/2/name and the message points to /values/0.
        for (size_t k = 0; k < i; ++k)
            if (values[k].name == v.name) {
                field = place + "/name";
                return "expected each property once, \"" + v.name + "\" is also set at /values/" + std::to_string(k);
            }
        const bool givesTexture = v.isTexture || v.texture.WasSet();
        if ((p->type == ShaderPropertyType::Texture) != givesTexture) {
            field = place;
            return p->type == ShaderPropertyType::Texture ? "expected a texture for \"" + v.name + "\", got a value"
                                                          : "expected a value for \"" + v.name + "\", got a texture";
        }
    }
    return {};
}

}  // namespace showroom
