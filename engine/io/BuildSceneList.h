#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/AssetPath.h"

namespace showroom {

// The scenes the build knows, in order, from data/scenes.json:
//   { "scenes": [ "scenes/main.scene.json", "scenes/other.scene.json" ] }
// A scene's index is its position in the list and its name is the file name without directory
// and without ".scene.json" ("main"). Only the list; loading a scene is the scene loader's job.
class BuildSceneList {
 public:
  static constexpr std::string_view DEFAULT_FILE = "scenes.json";
  static constexpr std::string_view SCENE_EXTENSION = ".scene.json";

  // Reads `listFile` (an asset path) under `assets`. Throws LoadError naming the file, the place
  // (line and column, or a JSON pointer such as "/scenes/2") and what was expected: a bad file
  // leaves the caller's current list untouched.
  static BuildSceneList Load(const AssetPath& assets, std::string_view listFile = DEFAULT_FILE);
  // The same from text already read; `fileName` is only used in messages.
  static BuildSceneList Parse(const AssetPath& assets, std::string_view text, const std::string& fileName);

  int Count() const { return static_cast<int>(scenes_.size()); }
  // Asset path of scene `index` as written in the list; "" when out of range.
  std::string PathOf(int index) const;
  // The file of scene `index` under the asset root; empty when out of range.
  std::filesystem::path FileOf(int index) const;
  // Scene name of `index`; "" when out of range.
  std::string NameOf(int index) const;
  // Index of the scene named `name` (exact match), -1 when absent.
  int IndexOf(std::string_view name) const;

 private:
  struct Scene {
    std::string path;
    std::filesystem::path file;
    std::string name;
  };
  std::vector<Scene> scenes_;
};

}  // namespace showroom
