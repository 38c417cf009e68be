#include "BasicCarPreset.h"

namespace showroom {

std::vector<std::string> SplitPresetList(const std::string& text) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (;;) {
    size_t sep = text.find(';', start);
    pieces.push_back(text.substr(start, sep == std::string::npos ? std::string::npos : sep - start));
    if (sep == std::string::npos) return pieces;
    start = sep + 1;
  }
}

bool BasicCarPreset::IsPartAvailableInRegion(const std::string& region) const {
  if (availableRegions == "*") return true;  // only the whole value is a wildcard
  for (auto& piece : SplitPresetList(availableRegions))
    if (piece == region) return true;
  return false;
}

bool BasicCarPreset::IsPartAvailable(const std::vector<std::string>& activeParts) const {
  if (partDependencies.empty()) return true;
  for (auto& piece : SplitPresetList(partDependencies))
    for (auto& part : activeParts)
      if (piece == part) return true;
  return false;
}

}  // namespace showroom
