#include "config/ModelVariantPreset.h"

#include <algorithm>
#include <cmath>

#include "config/CarObject.h"
#include "config/PresetGroups.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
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

ModelVariantPreset* ModelVariantPresets::Offered(const std::string& partId) const {
  if (original && original->partId == partId) return original.get();
  for (auto& p : presets)
    if (p->partId == partId) return p.get();
  return nullptr;
}

namespace {

// Base colour factors are linear; the swatch is an sRGB picture like any other.
uint8_t SrgbByte(float linear) {
  const float v = std::clamp(linear, 0.0f, 1.0f);
  const float s = v <= 0.0031308f ? v * 12.92f : 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f;
  return uint8_t(std::lround(s * 255.0f));
}

float LinearOf(uint8_t srgb) {
  const float v = float(srgb) / 255.0f;
  return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}

// Triangles sampled at most per sub-mesh for a swatch (a larger one is sampled evenly).
constexpr size_t SWATCH_TRIANGLES = 20000;

// The texel under a UV, repeating as glTF's default sampler does; linear colour.
glm::vec3 TexelAt(const Texture& map, glm::vec2 uv) {
  uv -= glm::floor(uv);
  const int x = std::min(map.width - 1, int(uv.x * float(map.width)));
  const int y = std::min(map.height - 1, int(uv.y * float(map.height)));
  const uint8_t* p = &map.pixels[(size_t(y) * size_t(map.width) + size_t(x)) * 4];
  if (!map.srgb) return glm::vec3(p[0], p[1], p[2]) / 255.0f;
  return {LinearOf(p[0]), LinearOf(p[1]), LinearOf(p[2])};
}

// What a material shows where a variant puts it: its base colour times the mean of its colour
// map over those sub-meshes, by triangle area, sampled at the triangles' middles (a factor alone
// can be far off: a near-yellow factor over a bluish map shows silver, and a map's unused parts
// would darken a plain mean). The base colour alone without a map or texture coordinates.
// `where` lists the slots the preset maps, with the material it puts on each.
Color ShownColor(const Material& m, const std::vector<ModelVariantPreset::Slot>& where) {
  Color c = m.color();
  const Texture* map = m.mainTexture().Get();
  if (!map || map->width <= 0 || map->height <= 0 || map->pixels.size() < size_t(map->width) * size_t(map->height) * 4)
    return c;
  glm::dvec3 sum(0.0);
  double area = 0.0;
  for (const ModelVariantPreset::Slot& b : where) {
    const MeshRenderer* r = b.renderer.Get();
    const Mesh* mesh = r ? r->mesh.Get() : nullptr;
    if (!mesh || b.material.Get() != &m || mesh->uv0.size() != mesh->positions.size() || b.slot < 0) continue;
    SubMesh range{0, uint32_t(mesh->indices.size())};
    if (!mesh->subMeshes.empty()) {
      if (size_t(b.slot) >= mesh->subMeshes.size()) continue;
      range = mesh->subMeshes[size_t(b.slot)];
    }
    const size_t triangles = range.indexCount / 3;
    const size_t step = std::max<size_t>(1, triangles / SWATCH_TRIANGLES);
    for (size_t t = 0; t < triangles; t += step) {
      const size_t at = size_t(range.indexOffset) + t * 3;
      if (at + 2 >= mesh->indices.size()) break;
      const uint32_t i0 = mesh->indices[at], i1 = mesh->indices[at + 1], i2 = mesh->indices[at + 2];
      if (i0 >= mesh->positions.size() || i1 >= mesh->positions.size() || i2 >= mesh->positions.size()) continue;
      const glm::vec3& p0 = mesh->positions[i0];
      const double a = 0.5 * double(glm::length(glm::cross(mesh->positions[i1] - p0, mesh->positions[i2] - p0)));
      if (!(a > 0.0)) continue;
      sum += glm::dvec3(TexelAt(*map, (mesh->uv0[i0] + mesh->uv0[i1] + mesh->uv0[i2]) / 3.0f)) * a;
      area += a;
    }
  }
  if (area <= 0.0) return c;
  c.r *= float(sum.x / area);
  c.g *= float(sum.y / area);
  c.b *= float(sum.z / area);
  return c;
}

}  // namespace

ModelVariantPresets BuildVariantPresets(const ModelVariants& variants, const std::vector<Ref<Material>>& own) {
  // Every slot some variant maps, with the material it has now.
  std::vector<ModelVariantPreset::Slot> defaults;
  for (const VariantBinding& b : variants.bindings) {
    MeshRenderer* r = b.renderer.Get();
    if (!r || b.slot < 0 || size_t(b.slot) >= r->sharedMaterials().size()) continue;
    bool known = std::any_of(defaults.begin(), defaults.end(),
                             [&](const ModelVariantPreset::Slot& s) { return s.renderer.Get() == r && s.slot == b.slot; });
    if (!known) defaults.push_back({r, b.slot, r->sharedMaterials()[size_t(b.slot)]});
  }

  if (own.size() == defaults.size())
    for (size_t i = 0; i < own.size(); ++i) defaults[i].material = own[i];

  ModelVariantPresets out;
  if (variants.variants.empty()) return out;
  // Every preset over the default slots, its swatch from its first mapped material.
  auto make = [&](const std::string& name, const std::string& partId, std::vector<ModelVariantPreset::Slot> slots,
                  const std::vector<ModelVariantPreset::Slot>& mapped) {
    auto preset = std::make_shared<ModelVariantPreset>();
    preset->name = name;
    preset->partId = partId;
    preset->groupId = PresetGroups::CAR_EXTERIOR_COLOR;
    preset->slots = std::move(slots);
    Material* first = nullptr;
    for (const auto& m : mapped)
      if (m.material) {
        first = m.material.Get();
        break;
      }
    const Color c = first ? ShownColor(*first, mapped) : Color(0.5f, 0.5f, 0.5f, 1.0f);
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
    return preset;
  };

  // The original's part id must not be a variant's, or a code naming one would name both.
  std::string originalId = ModelVariantPresets::ORIGINAL;
  auto isVariant = [&](const std::string& id) {
    return std::find(variants.variants.begin(), variants.variants.end(), id) != variants.variants.end();
  };
  while (isVariant(originalId)) originalId = "(" + originalId + ")";
  out.original = make(ModelVariantPresets::ORIGINAL, originalId, defaults, defaults);

  for (size_t v = 0; v < variants.variants.size(); ++v) {
    std::vector<ModelVariantPreset::Slot> slots = defaults, mapped;
    for (const VariantBinding* b : variants.BindingsOf(int(v))) {
      mapped.push_back({b->renderer, b->slot, b->material});
      for (auto& s : slots)
        if (s.renderer.Get() == b->renderer.Get() && s.slot == b->slot) s.material = b->material;
    }
    out.presets.push_back(make(variants.variants[v], variants.variants[v], std::move(slots), mapped));
  }
  return out;
}

CarObject* AddVariantCar(SceneObject& object, const ModelVariantPresets& presets, ModelVariantPreset* initial) {
  auto car = std::make_unique<CarObject>();
  ConfigurationCategory exterior;
  exterior.groupId = PresetGroups::CAR_EXTERIOR_COLOR;
  car->configurationGroups.push_back(exterior);
  if (presets.original) car->configurationPresets.emplace_back(presets.original.get());
  for (auto& p : presets.presets) car->configurationPresets.emplace_back(p.get());
  if (ModelVariantPreset* start = initial ? initial : presets.original.get()) car->defaultConfigurationPresets.emplace_back(start);
  return static_cast<CarObject*>(object.AddComponent(std::move(car)));
}

}  // namespace showroom
