/*
 * On creation, turns the material variants of the model below into exterior colours for a
 * CarObject to offer. Awake finds the variants table, builds this component's own presets from it,
 * then adds a CarObject or rewires the one a copy brought along. The copy constructor only hands
 * over the model's own materials for that build.
 */
#include "config/ModelVariantCar.h"

#include "config/CarObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ModelVariants.h"

namespace showroom {

// The order of ownMaterials_ matters: BuildVariantPresets matches it to the mapped slots by index
// and ignores it when the counts differ.
ModelVariantCar::ModelVariantCar(const ModelVariantCar& o) : Component(o), startVariant(o.startVariant) {
  if (o.presets_.original) {
    for (const auto& s : o.presets_.original->slots) ownMaterials_.push_back(s.material);
  } else {
    // A source that has built no presets passes on what it was given itself.
    ownMaterials_ = o.ownMaterials_;
  }
}

void ModelVariantCar::Awake() {
  ModelVariants* table = GetComponentInChildren<ModelVariants>(true);
  if (!table || table->variants.empty()) return;
  presets_ = BuildVariantPresets(*table, ownMaterials_);
  ModelVariantPreset* initial = startVariant.empty() ? nullptr : presets_.Find(startVariant);
  if (!startVariant.empty() && !initial)
    Log::Warning("ModelVariantCar on " + gameObject()->name + ": startVariant: expected one of the model's variants, got \"" +
                 startVariant + "\"; the model's own materials are shown");

  std::string names;
  for (const auto& p : presets_.presets) names += (names.empty() ? "" : ", ") + p->name;
  Log::Info("Model variants offered as exterior colours: " + names +
            (initial ? "; starting with " + initial->name : "; the model's own materials shown"));

  // A copy of a car made earlier brings that car's CarObject, whose presets name the other car's
  // renderers: it is pointed at this copy's own presets before it applies its defaults.
  if (CarObject* copied = GetComponent<CarObject>()) {
    // Defaults are matched by part id; one without a counterpart here is dropped.
    std::vector<Ref<BasicCarPreset>> defaults;
    for (auto& d : copied->defaultConfigurationPresets)
      if (ModelVariantPreset* own = d ? presets_.Offered(d->partId) : nullptr) defaults.emplace_back(own);
    copied->configurationPresets.clear();
    if (presets_.original) copied->configurationPresets.emplace_back(presets_.original.get());
    for (auto& p : presets_.presets) copied->configurationPresets.emplace_back(p.get());
    copied->defaultConfigurationPresets = std::move(defaults);
    return;
  }
  AddVariantCar(*gameObject(), presets_, initial);
}

}  // namespace showroom
