#pragma once
#include <string>

#include "config/ModelVariantPreset.h"
#include "engine/core/Component.h"

namespace showroom {

// Makes an imported model below this object a configurable car: on creation it turns the
// material variants of the first ModelVariants below it into exterior-colour presets and adds the
// CarObject offering them, starting with `startVariant` when that names one (else the model's own
// materials stay), and logs what it offers. The presets live as long as this component. A model
// without variants gets no CarObject.
class ModelVariantCar : public Component {
 public:
  std::string startVariant;

  ModelVariantCar() = default;
  // Settings only: each copy builds presets for its own renderers.
  ModelVariantCar(const ModelVariantCar& o) : Component(o), startVariant(o.startVariant) {}

  void Awake() override;

  const ModelVariantPresets& Presets() const { return presets_; }

 private:
  ModelVariantPresets presets_;
};

}  // namespace showroom
