#pragma once
#include "config/CarObject.h"
#include "config/ICarInfoProvider.h"

namespace showroom {

// Adapter over one car with the fixed region "World".
class CarInfoProvider : public ICarInfoProvider {
 public:
  static constexpr const char* WORLD_REGION = "World";
  Ref<CarObject> currentCar;

  explicit CarInfoProvider(CarObject* car) : currentCar(car) {}

  // Without a live car: nothing active, no presets, activation does nothing.
  BasicCarPreset* GetCurrentConfigurationItem(const std::string& s) const override {
    return currentCar ? currentCar->GetCurrentConfigurationItem(s) : nullptr;
  }
  std::vector<BasicCarPreset*> GetCarPartsPreset(const std::string& s) const override {
    return currentCar ? currentCar->GetCarPartsPreset(s) : std::vector<BasicCarPreset*>{};
  }
  std::string GetRegion() const override { return WORLD_REGION; }
  bool IsPresetActive(const BasicCarPreset* b) const override { return currentCar && currentCar->IsPresetActive(b); }
  void ActivatePreset(BasicCarPreset* b) override {
    if (currentCar) currentCar->ActivatePreset(b);
  }
};

}  // namespace showroom
