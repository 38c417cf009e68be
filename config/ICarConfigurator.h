#pragma once
#include <string>
#include <vector>

namespace showroom {

class BasicCarPreset;

// Queries and changes one car's configuration.
class ICarConfigurator {
 public:
  virtual ~ICarConfigurator() = default;
  virtual bool IsPresetActive(const BasicCarPreset* preset) const = 0;
  // A new list at every call, in the car's order; the region does not filter it.
  virtual std::vector<BasicCarPreset*> GetCarPartsPreset(const std::string& groupId) const = 0;
  virtual void ActivatePreset(BasicCarPreset* presetObject) = 0;
  virtual BasicCarPreset* GetCurrentConfigurationItem(const std::string& groupId) const = 0;
};

}  // namespace showroom
