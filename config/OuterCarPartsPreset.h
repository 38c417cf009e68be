/*
 * Behaves as CarPartsPreset does, differing only in the kind name it reports.
 */
#pragma once
#include "config/CarPartsPreset.h"

namespace showroom {

// Exterior options.
class OuterCarPartsPreset : public CarPartsPreset {
 public:
  std::string KindName() const override { return "OuterCarPartsPreset"; }
};

}  // namespace showroom
