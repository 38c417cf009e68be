#pragma once

namespace showroom {

// Group ids of presets, in menu order. Compared exactly (case-sensitive).
struct PresetGroups {
  static constexpr const char* CAR_EXTERIOR_COLOR = "CAR_EXTERIOR_COLOR";
  static constexpr const char* WHEELS = "WHEELS";
  static constexpr const char* CAR_INTERIOR = "CAR_INTERIOR";
  static constexpr const char* PANEL_COLOR = "PANEL_COLOR";
  static constexpr const char* SAFETY_BELT_COLOR = "SAFETY_BELT_COLOR";
  static constexpr const char* SPEED_COLOR = "SPEED_COLOR";
  static constexpr const char* STITCHES_COLOR = "STITCHES_COLOR";
  static constexpr const char* CAR_ROOF_COLOR = "CAR_ROOF_COLOR";
};

}  // namespace showroom
