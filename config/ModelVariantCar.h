#pragma once
#include <string>
#include <vector>

#include "config/ModelVariantPreset.h"
#include "engine/core/Component.h"

namespace showroom {

// Makes an imported model below this object a configurable car: on creation it turns the
// material variants of the first ModelVariants below it into exterior-colour presets and adds the
// CarObject offering them after the model's own materials ("Original"), starting with
// `startVariant` when that names one (else with the original), and logs what it offers. The presets live as long as this component. A model
// without variants gets no CarObject.
class ModelVariantCar : public Component {
 public:
  std::string startVariant;

  ModelVariantCar() = default;
  // Settings only: each copy builds presets for its own renderers, from the model's own
  // materials (a copy of a car showing a variant shows that variant's).
  ModelVariantCar(const ModelVariantCar& o);

  void Awake() override;

  const ModelVariantPresets& Presets() const { return presets_; }

 private:
  ModelVariantPresets presets_;
  std::vector<Ref<Material>> ownMaterials_;  // of the slots the variants map, when a copy
};

}  // namespace showroom
