/*
 * Picks the panel materials that match a car's active exterior colour. The car is the one asking
 * if usable, else the application's current car, else one found in the scene. The active colour's
 * position among that car's exterior colour presets then selects the material list, so the order
 * of both arrays must agree.
 */
#include "CarCustomPanelPreset.h"

#include "app/AppController.h"
#include "config/CarObject.h"
#include "config/PresetGroups.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"

namespace showroom {

namespace {
// A car being replaced stays in the scene until the frame ends; it must not answer for the new
// one.
bool BeingDestroyed(const CarObject& car) {
  // The ancestors are checked too, because a car goes away with a parent that is being destroyed.
  for (Transform* t = car.transform(); t; t = t->parent())
    if (t->gameObject()->IsDestroyPending()) return true;
  return false;
}

bool Usable(const CarObject* car) { return !IsAbsent(car) && car->gameObject() && !BeingDestroyed(*car); }

const CarObject* ConfiguredCar() {
  if (AppController* app = AppController::instance.Get())
    if (Usable(app->currentCar.Get())) return app->currentCar.Get();
  Scene* scene = Scene::Active();
  if (!scene) return nullptr;
  // Active cars are tried first; inactive ones are considered only when that pass finds no usable
  // car.
  for (bool includeInactive : {false, true})
    for (auto* c : scene->FindObjectsOfType<CarObject>(includeInactive))
      if (Usable(c)) return c;
  return nullptr;
}
}  // namespace

std::string CarCustomPanelPreset::CheckFields(std::string& field) const {
  if (std::string problem = BasicCarPreset::CheckFields(field); !problem.empty()) return problem;
  if (partsMaterialsArray.empty()) {
    field = "/partsMaterialsArray";
    return "expected one material list per exterior colour of the car, got none";
  }
  for (size_t k = 0; k < partsMaterialsArray.size(); ++k) {
    // The place is built from both indices, for instance "/partsMaterialsArray/1/mList/0".
    std::string problem = CheckMaterialList(partsMaterialsArray[k].mList, "/partsMaterialsArray/" + std::to_string(k) + "/mList", field);
    if (!problem.empty()) return problem;
  }
  return {};
}

std::vector<std::pair<std::string, std::string>> CarCustomPanelPreset::FieldWarnings() const {
  auto warnings = BasicCarPreset::FieldWarnings();
  for (size_t k = 0; k < partsMaterialsArray.size(); ++k)
    if (partsMaterialsArray[k].mList.empty())
      warnings.emplace_back("/partsMaterialsArray/" + std::to_string(k) + "/mList",
                            "expected at least one material, got an empty list; with exterior colour " + std::to_string(k) +
                                " this panel changes no materials");
  return warnings;
}

std::optional<std::vector<Ref<Material>>> CarCustomPanelPreset::PartsMaterials() const { return PartsMaterialsFor(nullptr); }

std::optional<std::vector<Ref<Material>>> CarCustomPanelPreset::PartsMaterialsFor(const CarObject* asking) const {
  // A null or dying asker falls back to the search, which is how PartsMaterials() uses this
  // method.
  const CarObject* car = Usable(asking) ? asking : ConfiguredCar();
  if (!car) {
    Log::Error("Panel preset " + name + " needs a car configuration in the scene");
    return std::nullopt;
  }
  size_t count = 0;
  for (auto& p : car->configurationPresets) {
    // Other groups and null entries do not advance count: for colour, wheels, active colour the
    // index is 1, not 2.
    if (!p || p->groupId != PresetGroups::CAR_EXTERIOR_COLOR) continue;
    if (car->IsPresetActive(p.Get())) {
      if (count >= partsMaterialsArray.size()) {
        Log::Error("Panel preset " + name + " has no material list for exterior colour " + std::to_string(count));
        return std::nullopt;
      }
      return partsMaterialsArray[count].mList;
    }
    ++count;
  }
  // No exterior colour is active: nothing is logged, and the result differs from an empty list,
  // which is a valid choice of no materials.
  return std::nullopt;
}

}  // namespace showroom
