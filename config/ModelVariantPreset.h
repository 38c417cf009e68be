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
  // Name of the option that shows the model's own materials (no variant selected).
  static constexpr const char* ORIGINAL = "Original";

  // The model's own materials on every slot a variant maps: offered before the variants, and
  // where the car starts unless a variant is asked for. Not a variant: Find never returns it.
  std::shared_ptr<ModelVariantPreset> original;
  std::vector<std::shared_ptr<ModelVariantPreset>> presets;  // in the file's variant order
  std::vector<std::shared_ptr<Texture>> textures;
  std::vector<std::shared_ptr<Sprite>> sprites;

  // By variant name (the first of equal names), null when absent.
  ModelVariantPreset* Find(const std::string& name) const;
  // What the car offers, by part id: the original or a variant. Null when absent.
  ModelVariantPreset* Offered(const std::string& partId) const;
};

// Side of the square swatch of a variant preset, in pixels.
constexpr int VARIANT_SWATCH_SIZE = 32;

// One exterior-colour preset per variant of `variants`, named after it, read from the renderers'
// materials as they are now (their defaults), and the original of those defaults (named ORIGINAL;
// its part id differs from every variant's). The swatch is filled with the colour the first
// material the preset maps shows where the preset puts it: its base colour times the mean of its
// colour map over those surfaces. The original's first material is the default of the first
// slot a variant maps. Without variants there is no original either. `own`, when it holds one
// material per mapped slot (in the order of the original's slots), gives the model's own
// materials instead of what the renderers show now (a copy of a car showing a variant).
ModelVariantPresets BuildVariantPresets(const ModelVariants& variants, const std::vector<Ref<Material>>& own = {});

// Makes the object a configurable car offering the original and the presets (exterior-colour
// group), starting with `initial` when given, else with the original. The car is added switched on.
CarObject* AddVariantCar(SceneObject& object, const ModelVariantPresets& presets, ModelVariantPreset* initial);

}  // namespace showroom
