#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/TypeRegistry.h"

namespace showroom {

class Asset;

// Reads and writes the registered fields of components, records and data assets as JSON.
// Every value kind of the type registry has one spelling (docs/scene-format.md); anything else
// is a LoadError naming the file, the JSON pointer and what was expected.
class FieldCodec {
 public:
  struct ReadContext {
    std::string file;
    // Scene objects and components by file id; null where such references are not allowed
    // (data assets live outside any scene).
    const std::unordered_map<std::int64_t, Object*>* ids = nullptr;
    // Loads the asset at an asset path; throws LoadError (message only, the codec adds the place).
    std::function<std::shared_ptr<Asset>(const std::string& path)> loadAsset;
  };
  struct WriteContext {
    // File ids of the objects and components being written; references to anything else are
    // written as null with a warning.
    const std::unordered_map<const Object*, std::int64_t>* ids = nullptr;
    std::string what;  // for warnings: "scene Main"
  };

  // `fields` must be an object; every key must be a registered field of `type`.
  static void ReadFields(const TypeDesc& type, void* self, const nlohmann::json& fields, const std::string& pointer,
                         const ReadContext& ctx);
  static void ReadValue(const FieldType& type, void* value, const nlohmann::json& json, const std::string& pointer,
                        const ReadContext& ctx);

  static nlohmann::json WriteFields(const TypeDesc& type, void* self, const WriteContext& ctx);
  static nlohmann::json WriteValue(const FieldType& type, void* value, const WriteContext& ctx);

  // A float written with the fewest digits that read back to the same float.
  static nlohmann::json FloatJson(float f);
};

}  // namespace showroom
