#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"

namespace showroom {

class AssetStore;

// Scene and template files (docs/scene-format.md): objects with ids, names, active flags,
// layers, tags, transforms and parents; components with their registered fields. Loading builds
// the whole hierarchy detached and resolves every reference first, so a bad file throws before
// anything reaches a scene; only then are the roots attached and Awake/OnEnable run.
class SceneFile {
 public:
  static constexpr std::string_view SCENE_EXTENSION = ".scene.json";
  static constexpr std::string_view TEMPLATE_EXTENSION = ".template.json";
  static constexpr int FORMAT_VERSION = 1;
  // Levels of a hierarchy in one file, a root being level 1. Deeper files are refused: other
  // walks of a scene (layout, rendering) may follow the hierarchy by recursion.
  static constexpr int MAX_DEPTH = 1000;

  // Detached roots, wired. Asset references load through `assets` (none allowed when null).
  // Throws LoadError naming `fileName`, the JSON pointer and what was expected.
  static std::vector<std::unique_ptr<SceneObject>> Build(const nlohmann::json& document, const std::string& fileName,
                                                         AssetStore* assets);
  static std::vector<std::unique_ptr<SceneObject>> Parse(std::string_view text, const std::string& fileName,
                                                         AssetStore* assets);

  // Reads and builds the file at asset path `path` (confined to the store's root). Throws LoadError.
  static std::vector<std::unique_ptr<SceneObject>> BuildFromFile(AssetStore& assets, std::string_view path);
  // Loads the scene file at asset path `path` into `scene` (added to what is there). On failure
  // returns false with the error in `error`, and `scene` is unchanged.
  static bool Load(AssetStore& assets, std::string_view path, Scene& scene, std::string& error);
  // Into a new scene named after the file ("main" for "scenes/main.scene.json"); null on failure.
  static std::unique_ptr<Scene> Load(AssetStore& assets, std::string_view path, std::string& error);
  // Attaches already built roots: all are in the scene before the first Awake.
  static void AttachTo(Scene& scene, std::vector<std::unique_ptr<SceneObject>> roots);

  // The document for these roots and everything below them. References to things outside are
  // written as null with a warning; asset references as their paths.
  static nlohmann::json ToJson(const std::vector<const SceneObject*>& roots, const std::string& what = "scene");
  static nlohmann::json ToJson(const Scene& scene);
  static std::string Write(const Scene& scene);
  // Writes atomically (temporary file, then rename); false with `error` on failure.
  static bool Save(const Scene& scene, const std::filesystem::path& file, std::string& error);
  static bool Save(const std::vector<const SceneObject*>& roots, const std::filesystem::path& file, std::string& error);

  // "main" for "scenes/main.scene.json".
  static std::string NameFromPath(std::string_view path);
};

}  // namespace showroom
