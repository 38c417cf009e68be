#pragma once
#include <memory>
#include <string>
#include <vector>

#include "config/BasicCarPreset.h"
#include "engine/core/Ref.h"

namespace showroom {

class CarObject;
class Material;
class SceneObject;
class MeshRenderer;
class ModelVariants;
class Sprite;
class Texture;

// An exterior colour made from one material variant of an imported model: every slot some
// variant maps gets this variant's material, or its own default where this variant maps none.
// Slots no variant maps are never touched.
class ModelVariantPreset : public BasicCarPreset {
 public:
  struct Slot {
    Ref<MeshRenderer> renderer;
    int slot = 0;
    Ref<Material> material;
  };
  std::vector<Slot> slots;

  // Puts the slots' materials on their renderers (as shared materials: nothing is copied).
  void Apply() const;
  std::string KindName() const override { return "ModelVariantPreset"; }
};

// The presets of one model's variants and the swatches they show, owned together.
struct ModelVariantPresets {
  std::vector<std::shared_ptr<ModelVariantPreset>> presets;  // in the file's variant order
  std::vector<std::shared_ptr<Texture>> textures;
  std::vector<std::shared_ptr<Sprite>> sprites;

  // By variant name (the first of equal names), null when absent.
  ModelVariantPreset* Find(const std::string& name) const;
};

// Side of the square swatch of a variant preset, in pixels.
constexpr int VARIANT_SWATCH_SIZE = 32;

// One exterior-colour preset per variant of `variants`, named after it, read from the renderers'
// materials as they are now (their defaults). The swatch is filled with the colour the first
// material the variant maps shows where the variant puts it: its base colour times the mean of
// its colour map over those surfaces.
ModelVariantPresets BuildVariantPresets(const ModelVariants& variants);

// Makes the object a configurable car offering the presets (exterior-colour group), starting
// with `initial` when given, else with the model's own materials. The car is added switched on.
CarObject* AddVariantCar(SceneObject& object, const ModelVariantPresets& presets, ModelVariantPreset* initial);

}  // namespace showroom
