#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Asset.h"

namespace showroom {

class AssetStore;

// ".asset.json" files: one registered asset type and its fields,
//   { "type": "CarColorPreset", "fields": { "displayName": "Red", "material": "cars/x/red.mat.json" } }
// Data assets are shared read-only at run time; they may refer to other assets by path but not
// to scene objects.
class DataAssetFile {
 public:
  static constexpr std::string_view EXTENSION = ".asset.json";

  // Throws LoadError naming `fileName`, the JSON pointer and what was expected.
  static std::shared_ptr<Asset> Build(const nlohmann::json& document, const std::string& fileName, AssetStore* assets);
  static nlohmann::json ToJson(Asset& asset);
};

}  // namespace showroom
