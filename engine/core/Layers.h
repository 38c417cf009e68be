#pragma once
#include <initializer_list>
#include <string>

namespace showroom {

// The layer name table (0..31) shared by the whole scene.
class Layers {
 public:
  static constexpr int COUNT = 32;
  static int NameToLayer(const std::string& name);  // -1 when unknown
  static std::string LayerToName(int layer);        // "" when unnamed
  static void SetName(int layer, const std::string& name);
  static unsigned GetMask(std::initializer_list<std::string> names);
  static void ResetToDefaults();
};

}  // namespace showroom
