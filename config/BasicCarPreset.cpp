/*
 * Checks a car option's data and decides whether the option is available. A missing group is an
 * error, while odd but usable values only yield warnings. Both availability tests split their list
 * at the separators and compare whole pieces exactly, so case and blanks count.
 */
#include "BasicCarPreset.h"

#include <cctype>

#include "config/PresetGroups.h"
#include "engine/render/Material.h"

namespace showroom {

std::vector<std::string> SplitPresetList(const std::string& text) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (;;) {
    size_t sep = text.find(';', start);
    // After a trailing separator start equals the text's length, where substr still gives an empty
    // string; an empty text likewise yields one empty piece.
    pieces.push_back(text.substr(start, sep == std::string::npos ? std::string::npos : sep - start));
    if (sep == std::string::npos) return pieces;
    start = sep + 1;
  }
}

std::string BasicCarPreset::CheckFields(std::string& field) const {
  if (groupId.empty()) {
    field = "/groupId";
    return "expected a group id, one of " + PresetGroups::Listed() + ", got none";
  }
  return {};
}

namespace {
// Pieces are compared untrimmed, so a blank next to a separator is part of the id.
std::string BlankPiece(const std::string& list) {
  // Only the ends of a piece are examined, so a blank inside an id passes. The cast matters
  // because isspace is undefined for negative char values.
  for (auto& piece : SplitPresetList(list))
    if (!piece.empty() && (std::isspace(static_cast<unsigned char>(piece.front())) || std::isspace(static_cast<unsigned char>(piece.back()))))
      return piece;
  return "";
}
}  // namespace

std::vector<std::pair<std::string, std::string>> BasicCarPreset::FieldWarnings() const {
  std::vector<std::pair<std::string, std::string>> out;
  if (!PresetGroups::IsKnown(groupId))
    out.emplace_back("/groupId", "expected one of the menu's groups " + PresetGroups::Listed() + ", got \"" + groupId +
                                     "\"; the car takes the preset, the menu never shows it");
  if (availableRegions.empty())
    out.emplace_back("/availableRegions", "expected \"*\" or region ids separated by \";\", got an empty text; the option is offered only while no region is chosen");
  else if (std::string piece = BlankPiece(availableRegions); !piece.empty())
    out.emplace_back("/availableRegions", "expected region ids without blanks, got \"" + piece + "\"; it matches only a region spelled with them");
  if (std::string piece = BlankPiece(partDependencies); !piece.empty())
    out.emplace_back("/partDependencies", "expected part ids without blanks, got \"" + piece + "\"; it matches only a part id spelled with them");
  return out;
}

// A material list whose entries go to material groups by position: an empty entry would put no
// material on a group's renderers.
std::string CheckMaterialList(const std::vector<Ref<Material>>& list, const std::string& place, std::string& field) {
  // The index in the reported place counts from 0: a null second entry in "/mList" gives
  // "/mList/1".
  for (size_t i = 0; i < list.size(); ++i)
    if (!list[i]) {
      field = place + "/" + std::to_string(i);
      return "expected a material, got null";
    }
  return {};
}

bool BasicCarPreset::IsPartAvailableInRegion(const std::string& region) const {
  // In "*;EU" the star is an ordinary piece, so region "US" is refused there.
  if (availableRegions == "*") return true;  // only the whole value is a wildcard
  // An empty list splits into one empty piece, which equals only an empty region.
  for (auto& piece : SplitPresetList(availableRegions))
    if (piece == region) return true;
  return false;
}

bool BasicCarPreset::IsPartAvailable(const std::vector<std::string>& activeParts) const {
  // Without this exit an empty list would become one empty piece and match no ordinary part id.
  if (partDependencies.empty()) return true;
  for (auto& piece : SplitPresetList(partDependencies))
    for (auto& part : activeParts)
      if (piece == part) return true;
  return false;
}

}  // namespace showroom
