#include "config/ModelVariantPreset.h"

#include <algorithm>
#include <cmath>

#include "config/CarObject.h"
#include "config/PresetGroups.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelVariants.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace showroom {

void ModelVariantPreset::Apply() const {
  for (const Slot& s : slots) {
    MeshRenderer* r = s.renderer.Get();
    if (!r || s.slot < 0 || size_t(s.slot) >= r->sharedMaterials().size()) continue;
    std::vector<Ref<Material>> materials = r->sharedMaterials();
    materials[size_t(s.slot)] = s.material;
    r->SetSharedMaterials(std::move(materials));
  }
}

ModelVariantPreset* ModelVariantPresets::Find(const std::string& name) const {
  for (auto& p : presets)
    if (p->partId == name) return p.get();
  return nullptr;
}

namespace {

// Base colour factors are linear; the swatch is an sRGB picture like any other.
uint8_t SrgbByte(float linear) {
  const float v = std::clamp(linear, 0.0f, 1.0f);
  const float s = v <= 0.0031308f ? v * 12.92f : 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f;
  return uint8_t(std::lround(s * 255.0f));
}

}  // namespace

ModelVariantPresets BuildVariantPresets(const ModelVariants& variants) {
  // Every slot some variant maps, with the material it has now.
  std::vector<ModelVariantPreset::Slot> defaults;
  for (const VariantBinding& b : variants.bindings) {
    MeshRenderer* r = b.renderer.Get();
    if (!r || b.slot < 0 || size_t(b.slot) >= r->sharedMaterials().size()) continue;
    bool known = std::any_of(defaults.begin(), defaults.end(),
                             [&](const ModelVariantPreset::Slot& s) { return s.renderer.Get() == r && s.slot == b.slot; });
    if (!known) defaults.push_back({r, b.slot, r->sharedMaterials()[size_t(b.slot)]});
  }

  ModelVariantPresets out;
  for (size_t v = 0; v < variants.variants.size(); ++v) {
    auto preset = std::make_shared<ModelVariantPreset>();
    preset->name = preset->partId = variants.variants[v];
    preset->groupId = PresetGroups::CAR_EXTERIOR_COLOR;
    preset->slots = defaults;
    Material* first = nullptr;
    for (const VariantBinding* b : variants.BindingsOf(int(v))) {
      if (!first && b->material) first = b->material.Get();
      for (auto& s : preset->slots)
        if (s.renderer.Get() == b->renderer.Get() && s.slot == b->slot) s.material = b->material;
    }

    const Color c = first ? first->color() : Color(0.5f, 0.5f, 0.5f, 1.0f);
    std::vector<uint8_t> pixels;
    pixels.reserve(size_t(VARIANT_SWATCH_SIZE) * VARIANT_SWATCH_SIZE * 4);
    for (int i = 0; i < VARIANT_SWATCH_SIZE * VARIANT_SWATCH_SIZE; ++i)
      pixels.insert(pixels.end(), {SrgbByte(c.r), SrgbByte(c.g), SrgbByte(c.b), 255});
    auto texture = std::make_shared<Texture>(VARIANT_SWATCH_SIZE, VARIANT_SWATCH_SIZE, std::move(pixels));
    texture->name = "Swatch " + preset->name;
    auto sprite = std::make_shared<Sprite>();
    sprite->name = texture->name;
    sprite->texture = texture.get();
    sprite->rect = {0.0f, 0.0f, float(VARIANT_SWATCH_SIZE), float(VARIANT_SWATCH_SIZE)};
    preset->partSprite = sprite.get();

    out.textures.push_back(std::move(texture));
    out.sprites.push_back(std::move(sprite));
    out.presets.push_back(std::move(preset));
  }
  return out;
}

CarObject* AddVariantCar(SceneObject& object, const ModelVariantPresets& presets, ModelVariantPreset* initial) {
  auto car = std::make_unique<CarObject>();
  ConfigurationCategory exterior;
  exterior.groupId = PresetGroups::CAR_EXTERIOR_COLOR;
  car->configurationGroups.push_back(exterior);
  for (auto& p : presets.presets) car->configurationPresets.emplace_back(p.get());
  if (initial) car->defaultConfigurationPresets.emplace_back(initial);
  return static_cast<CarObject*>(object.AddComponent(std::move(car)));
}

}  // namespace showroom
