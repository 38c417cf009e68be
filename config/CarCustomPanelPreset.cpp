#include "CarCustomPanelPreset.h"

#include "config/CarObject.h"
#include "config/PresetGroups.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace showroom {

std::optional<std::vector<Ref<Material>>> CarCustomPanelPreset::PartsMaterials() const {
  Scene* scene = Scene::Active();
  // A car being replaced is still in the scene until the frame ends; it must not answer for
  // the new one.
  CarObject* car = nullptr;
  if (scene)
    for (auto* c : scene->FindObjectsOfType<CarObject>())
      if (!c->gameObject()->IsDestroyPending()) {
        car = c;
        break;
      }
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
