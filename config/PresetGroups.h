#pragma once
#include <array>
#include <string>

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

  // The groups the menu shows, in its order.
  static constexpr std::array<const char*, 8> ALL = {CAR_EXTERIOR_COLOR, WHEELS,           CAR_INTERIOR,   PANEL_COLOR,
                                                     SAFETY_BELT_COLOR,  SPEED_COLOR,      STITCHES_COLOR, CAR_ROOF_COLOR};
  static bool IsKnown(const std::string& groupId) {
    for (const char* g : ALL)
      if (groupId == g) return true;
    return false;
  }
  // "\"CAR_EXTERIOR_COLOR\", \"WHEELS\", ..." for messages.
  static std::string Listed() {
    std::string out;
    for (const char* g : ALL) out += (out.empty() ? "\"" : ", \"") + std::string(g) + "\"";
    return out;
  }
};

}  // namespace showroom
