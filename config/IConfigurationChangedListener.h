#pragma once

namespace showroom {

class BasicCarPreset;

// Told by a car after it activated a preset.
class IConfigurationChangedListener {
 public:
  virtual ~IConfigurationChangedListener() = default;
  virtual void HandleConfigurationChange(BasicCarPreset* bcp) = 0;
};

}  // namespace showroom
