#include "CarCustomPanelPreset.h"

#include "app/AppController.h"
#include "config/CarObject.h"
#include "config/PresetGroups.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace showroom {

namespace {
// A car being replaced stays in the scene until the frame ends; it must not answer for the new
// one.
bool BeingDestroyed(const CarObject& car) {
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
  for (bool includeInactive : {false, true})
    for (auto* c : scene->FindObjectsOfType<CarObject>(includeInactive))
      if (Usable(c)) return c;
  return nullptr;
}
}  // namespace

std::optional<std::vector<Ref<Material>>> CarCustomPanelPreset::PartsMaterials() const { return PartsMaterialsFor(nullptr); }

std::optional<std::vector<Ref<Material>>> CarCustomPanelPreset::PartsMaterialsFor(const CarObject* asking) const {
  const CarObject* car = Usable(asking) ? asking : ConfiguredCar();
  if (!car) {
    Log::Error("Panel preset " + name + " needs a car configuration in the scene");
    return std::nullopt;
  }
  size_t count = 0;
  for (auto& p : car->configurationPresets) {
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
  return std::nullopt;
}

}  // namespace showroom
