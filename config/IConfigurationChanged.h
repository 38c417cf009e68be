#pragma once

namespace showroom {

// The shape of CarObject::LocateListeners; no class derives from it.
class IConfigurationChanged {
 public:
  virtual ~IConfigurationChanged() = default;
  virtual void LocateListeners() = 0;
};

}  // namespace showroom
