#pragma once
#include "config/BasicCarPreset.h"

namespace showroom {

// Wheel sets act only by switching objects on and off; they carry no materials.
class WheelPreset : public BasicCarPreset {
 public:
  std::string KindName() const override { return "WheelPreset"; }
};

}  // namespace showroom
