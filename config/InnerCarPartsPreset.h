/*
 * Behaves as CarPartsPreset does and differs only in the kind name it reports.
 */
#pragma once
#include "config/CarPartsPreset.h"

namespace showroom {

// Interior options.
class InnerCarPartsPreset : public CarPartsPreset {
 public:
  std::string KindName() const override { return "InnerCarPartsPreset"; }
};

}  // namespace showroom
