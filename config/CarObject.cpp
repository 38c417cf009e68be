/*
 * Puts presets onto one car and remembers the active one of each group. ActivatePreset takes a
 * preset the car offers, SetConfigurationPreset applies it to the categories of its group
 * (materials through ApplyColor, then objects on or off), and on success it is recorded in
 * currentActiveParts before the listeners are told. Awake has to collect lmControllers before it
 * applies the defaults, because ApplyColor hands the recoloured renderers to them. Panel materials
 * depend on the recorded exterior colour, so the order of activations matters.
 */
#include "CarObject.h"

#include "car/LightmapController.h"
#include "config/CarCustomPanelPreset.h"
#include "config/PresetGroups.h"
#include "config/IPartMaterialsProviter.h"
#include "config/InterfaceHelper.h"
#include "config/ModelVariantPreset.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"

namespace showroom {

namespace {
// The preset's materials as they are for this car, read anew at every use: a panel's list
// depends on the asking car's exterior colour, placed or not.
class MaterialsForCar final : public IPartMaterialsProviter {
 public:
  MaterialsForCar(const IPartMaterialsProviter& preset, const CarObject* car) : preset_(preset), car_(car) {}
  std::optional<std::vector<Ref<Material>>> PartsMaterials() const override { return preset_.PartsMaterialsFor(car_); }

 private:
  // Both are borrowed: the adapter is a temporary inside the ApplyColor call and must not outlive
  // the preset or the car.
  const IPartMaterialsProviter& preset_;
  const CarObject* car_;
};
}  // namespace

// lmControllers, currentActiveParts and listeners start empty in the copy; taken over, they would
// tie it to the source car's controllers and count presets as active that were never applied to
// it.
CarObject::CarObject(const CarObject& o)
    : Component(o),
      configurationGroups(o.configurationGroups),
      configurationPresets(o.configurationPresets),
      defaultConfigurationPresets(o.defaultConfigurationPresets),
      titleShareMessage(o.titleShareMessage),
      shareMessage(o.shareMessage) {}

void CarObject::Awake() {
  lmControllers.clear();
  for (auto* c : GetComponentsInChildren<LightmapController>()) lmControllers.emplace_back(c);
  ReportDataSlips();
  // Applied in list order: a later default of the same group replaces an earlier one, and a panel
  // default placed before the exterior colour default finds no active colour, so a category with
  // material groups refuses it.
  for (auto& preset : defaultConfigurationPresets) ActivatePreset(preset.Get());
}

// Settings that load but would silently do nothing, or fail only once the user gets there.
void CarObject::ReportDataSlips() const {
  const std::string where = "CarObject on " + gameObject()->name + ": ";
  auto offered = [&](const BasicCarPreset* p) {
    for (auto& q : configurationPresets)
      if (q.Get() == p) return true;
    return false;
  };
  for (size_t i = 0; i < defaultConfigurationPresets.size(); ++i) {
    const BasicCarPreset* p = defaultConfigurationPresets[i].Get();
    if (p && !offered(p))
      Log::Warning(where + "defaultConfigurationPresets/" + std::to_string(i) + ": expected one of configurationPresets, got " +
                   p->name + "; it is not applied");
  }
  for (size_t i = 0; i < configurationGroups.size(); ++i)
    if (configurationGroups[i].groupId.empty())
      Log::Warning(where + "configurationGroups/" + std::to_string(i) + "/groupId: expected a group id, got none; the category never acts");
  size_t exteriorColours = 0;
  for (auto& p : configurationPresets)
    if (p && p->groupId == PresetGroups::CAR_EXTERIOR_COLOR) ++exteriorColours;
  // With three exterior colours, a panel with two lists is reported because the third colour finds
  // none; surplus lists pass without a message.
  for (size_t j = 0; j < configurationPresets.size(); ++j) {
    auto* panel = dynamic_cast<const CarCustomPanelPreset*>(configurationPresets[j].Get());
    if (panel && panel->partsMaterialsArray.size() < exteriorColours)
      Log::Error(where + "configurationPresets/" + std::to_string(j) + ": panel preset " + panel->name + " expected " +
                 std::to_string(exteriorColours) + " material lists, one per exterior colour of the car, got " +
                 std::to_string(panel->partsMaterialsArray.size()) + "; the later colours leave the panel as it is");
  }
}

// Once switched off, the car tells nobody of changes until LocateListeners runs again.
void CarObject::OnDisable() { listeners.reset(); }

bool CarObject::IsPresetActive(const BasicCarPreset* preset) const {
  if (IsAbsent(preset)) return false;
  auto it = currentActiveParts.find(preset->groupId);
  return it != currentActiveParts.end() && it->second.Get() == preset;
}

BasicCarPreset* CarObject::GetCurrentConfigurationItem(const std::string& groupId) const {
  auto it = currentActiveParts.find(groupId);
  return it == currentActiveParts.end() ? nullptr : it->second.Get();
}

std::vector<BasicCarPreset*> CarObject::GetCarPartsPreset(const std::string& groupId) const {
  std::vector<BasicCarPreset*> out;
  for (auto& p : configurationPresets)
    if (p && p->groupId == groupId) out.push_back(p.Get());
  return out;
}

void CarObject::ActivatePreset(BasicCarPreset* preset) {
  if (!IsAbsent(preset)) {
    // Not stopping at the first match: a preset listed twice is applied twice.
    for (size_t i = 0; i < configurationPresets.size(); ++i) {
      if (configurationPresets[i].Get() != preset) continue;
      // On failure the group's former preset stays recorded and no listener is told.
      if (!SetConfigurationPreset(preset)) return;
      // emplace leaves an existing key alone, so the old entry has to go first.
      currentActiveParts.erase(preset->groupId);
      currentActiveParts.emplace(preset->groupId, Ref<BasicCarPreset>(preset));
    }
  }
  // Reached for an absent or unoffered preset too, so a listener has to cope with one that was not
  // applied, even null.
  if (!listeners) return;
  // A copy: a listener may switch the car off (clearing the list) or look them up again.
  auto round = *listeners;
  for (auto& l : round)
    if (auto* listener = l.Get()) listener->HandleConfigurationChange(preset);
}

bool CarObject::SetConfigurationPreset(BasicCarPreset* preset) {
  if (IsAbsent(preset)) return true;
  // A model's own variant names its slots itself; it needs no category parts.
  if (auto* variant = dynamic_cast<ModelVariantPreset*>(preset)) variant->Apply();
  for (auto& category : configurationGroups) {
    if (category.groupId != preset->groupId) continue;
    if (!category.materialGroupParts.empty()) {
      auto* provider = dynamic_cast<IPartMaterialsProviter*>(preset);
      if (!provider) {
        Log::Error("Preset " + preset->name + " of group " + preset->groupId +
                   " provides no materials for a category with material groups");
        return false;
      }
      if (!category.ApplyColor(MaterialsForCar(*provider, this), lmControllers)) {
        Log::Error("Preset " + preset->name + " of group " + preset->groupId + " provides no materials");
        return false;
      }
    }
    // Guards objects shared between items of this category: with item A holding [rim, cap] and
    // item B holding [cap], choosing A switches cap on, and B, coming later, must not switch it
    // off again. Were B first, cap would go off and then on.
    std::vector<SceneObject*> switchedOn;
    for (auto& item : category.switchableItems) {
      bool chosen = item.partId == preset->partId;
      for (auto& obj : item.itemGameObjects) {
        if (!obj) continue;
        if (chosen) {
          obj->SetActive(true);
          switchedOn.push_back(obj.Get());
        } else if (std::find(switchedOn.begin(), switchedOn.end(), obj.Get()) == switchedOn.end()) {
          obj->SetActive(false);
        }
      }
    }
  }
  return true;
}

bool ConfigurationCategory::ApplyColor(const IPartMaterialsProviter& preset,
                                       const std::vector<Ref<LightmapController>>& lmControllers) {
  auto materials = preset.PartsMaterials();
  // An empty list is not a failure: it changes nothing and returns true; only nullopt gives false.
  if (!materials) return false;
  if (materials->size() > materialGroupParts.size())
    Log::Warning("Category " + groupId + ": preset gives " + std::to_string(materials->size()) +
                 " materials for " + std::to_string(materialGroupParts.size()) + " material groups; the rest are ignored");
  // Two materials for three groups recolour groups 0 and 1 and leave group 2 as it is.
  size_t groups = std::min(materials->size(), materialGroupParts.size());
  for (size_t i = 0; i < groups; ++i) {
    Ref<Material> m = (*materials)[i];
    auto& parts = materialGroupParts[i].parts;
    for (size_t a = 0; a < parts.size(); ++a) {
      MeshRenderer* r = parts[a].Get();
      if (!r) {
        Log::Warning("Car part meshrenderer " + std::to_string(a) + " missing!");
        continue;
      }
      auto slots = r->materials();
      if (!slots.empty()) {
        // Names are compared against slot 0 before it changes: [body, body, glass] -> [m, m, glass].
        std::string first = slots[0] ? slots[0]->name : std::string();
        // An empty slot 0 has no name to match, so then only slot 0 changes: [none, body] -> [m,
        // body].
        for (size_t j = 1; j < slots.size(); ++j)
          if (slots[j] && slots[0] && slots[j]->name == first) slots[j] = m;
        slots[0] = m;
      }
      // slots is a copy; the renderer gets the new materials only here, so the lightmaps have to
      // follow after it.
      r->SetMaterials(slots);
      for (auto& lm : lmControllers)
        if (lm) lm->AddLightmap(r);
    }
  }
  return true;
}

void CarObject::LocateListeners() {
  auto found = InterfaceHelper::FindRefs<IConfigurationChangedListener>("IConfigurationChangedListener");
  // A search without a result keeps the list found earlier.
  if (found) listeners = *found;
}

}  // namespace showroom
