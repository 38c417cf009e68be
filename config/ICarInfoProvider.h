#pragma once
#include <string>
#include <vector>

namespace showroom {

class BasicCarPreset;

// What the menus use: the current car's configuration plus the region to offer options for.
class ICarInfoProvider {
 public:
  virtual ~ICarInfoProvider() = default;
  virtual BasicCarPreset* GetCurrentConfigurationItem(const std::string& s) const = 0;
  virtual std::vector<BasicCarPreset*> GetCarPartsPreset(const std::string& s) const = 0;
  virtual std::string GetRegion() const = 0;
  virtual bool IsPresetActive(const BasicCarPreset* b) const = 0;
  virtual void ActivatePreset(BasicCarPreset* b) = 0;
};

}  // namespace showroom
