/*
 * Describes the render layer's assets, records and components to the type registry by binding
 * field names to member pointers, then adds the file loaders to the global asset store. Core types
 * go in first because the components here name Component as their base without registering it.
 * Records are registered ahead of the types whose fields hold them, such as MaterialValue before
 * Material and VariantBinding before ModelVariants.
 */
#include "engine/render/RegisterRenderTypes.h"

#include "engine/core/RegisterCoreTypes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/AssetStore.h"
#include "engine/render/RenderLoaders.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelAsset.h"
#include "engine/render/ModelInstance.h"
#include "engine/render/ModelVariants.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace showroom {

void RegisterRenderTypes() {
    RegisterCoreTypes();
    auto& reg = TypeRegistry::Get();
    // MeshRenderer serves as the marker for the whole batch: once it is found, everything below is
    // skipped, the loaders at the end included. Registering it elsewhere beforehand would
    // therefore leave the other render types out.
    if (reg.Find<MeshRenderer>()) return;

    // Asset may already be in the registry at this point, so it is added only when absent; the
    // asset types below name it as their base.
    if (!reg.Find<Asset>()) reg.Register<Asset>("Asset");
    reg.Register<Texture>("Texture").Base<Asset>().Field("owner", &Texture::owner).Field("width", &Texture::width).Field("height", &Texture::height).Field("srgb", &Texture::srgb);
    reg.Register<Sprite>("Sprite")
        .Base<Asset>()
        .Field("texture", &Sprite::texture)
        .Field("rect", &Sprite::rect)
        .Field("pivot", &Sprite::pivot)
        .Field("pixelsPerUnit", &Sprite::pixelsPerUnit);
    reg.Register<MaterialValue>("MaterialValue")
        .Field("name", &MaterialValue::name)
        .Field("value", &MaterialValue::value)
        .Field("texture", &MaterialValue::texture)
        .Field("isTexture", &MaterialValue::isTexture);
    // The registered name "shader" is bound to the member shaderName, so the two differ when
    // tracing a field.
    reg.Register<Material>("Material")
        .Base<Asset>()
        .Field("shader", &Material::shaderName)
        .Field("values", &Material::values)
        .Field("owner", &Material::owner);
    reg.Register<Mesh>("Mesh").Base<Asset>().Field("owner", &Mesh::owner);
    reg.Register<AnimationCurve>("AnimationCurve")
        .Field("path", &AnimationCurve::path)
        .Field("property", &AnimationCurve::property)
        .Field("interpolation", &AnimationCurve::interpolation)
        .Field("components", &AnimationCurve::components)
        .Field("times", &AnimationCurve::times)
        .Field("values", &AnimationCurve::values);
    reg.Register<AnimationClip>("AnimationClip").Base<Asset>().Field("length", &AnimationClip::length).Field("curves", &AnimationClip::curves).Field("owner", &AnimationClip::owner);
    reg.Register<ModelAsset>("Model").Base<Asset>();

    // Both "sharedMaterials" and "materials" bind to the same slots member, so either name reaches
    // the same data, and when both are written the later write wins.
    reg.Register<MeshRenderer>("MeshRenderer")
        .Base<Component>()
        .Field("mesh", &MeshRenderer::mesh)
        .Field("sharedMaterials", &MeshRenderer::slots)
        .Field("materials", &MeshRenderer::slots)
        .Field("castShadows", &MeshRenderer::castShadows)
        .Field("receiveShadows", &MeshRenderer::receiveShadows);
    reg.Register<Camera>("Camera")
        .Base<Component>()
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("backgroundColor", &Camera::backgroundColor);
    // Gives the enumerators their text names for the type field of Light below; a new LightType
    // value needs an entry here to have one.
    reg.RegisterEnum<LightType>("LightType", {{"Directional", LightType::Directional}, {"Point", LightType::Point}});
    reg.Register<Light>("Light")
        .Base<Component>()
        .Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("shadows", &Light::shadows);
    reg.Register<VariantBinding>("VariantBinding")
        .Field("renderer", &VariantBinding::renderer)
        .Field("slot", &VariantBinding::slot)
        .Field("variant", &VariantBinding::variant)
        .Field("material", &VariantBinding::material);
    reg.Register<ModelVariants>("ModelVariants")
        .Base<Component>()
        .Field("variants", &ModelVariants::variants)
        .Field("bindings", &ModelVariants::bindings);

    reg.Register<ModelInstance>("ModelInstance").Base<Component>().Field("model", &ModelInstance::model);

    RegisterRenderLoaders(AssetStore::Get());
}

}  // namespace showroom
