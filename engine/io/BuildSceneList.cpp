/*
 * Turns the JSON scene list into an ordered table that answers lookups by index or name. Load
 * resolves and reads the file, then hands the text to Parse, which checks each entry and appends
 * it to a local result, so an exception never exposes a half-built list. Resolved files are stored
 * with the entries, and later lookups only read that table.
 */
#include "engine/io/BuildSceneList.h"

#include <nlohmann/json.hpp>

#include "engine/io/JsonText.h"
#include "engine/io/LoadError.h"

namespace showroom {

BuildSceneList BuildSceneList::Load(const AssetPath& assets, std::string_view listFile) {
  const std::filesystem::path file = assets.Resolve(listFile);
  const std::string shown = std::string(listFile);
  std::string text;
  try {
    text = JsonText::ReadFile(file);
  } catch (const LoadError& e) {
    // Rethrown so the error names the list by the asset path the caller gave.
    throw LoadError(shown, e.message());
  }
  return Parse(assets, text, shown);
}

BuildSceneList BuildSceneList::Parse(const AssetPath& assets, std::string_view text, const std::string& fileName) {
  const nlohmann::json doc = JsonText::Parse(text, fileName);
  if (!doc.is_object()) {
    throw LoadError(fileName, "", "expected an object with a \"scenes\" list, got " + JsonText::TypeName(doc));
  }
  auto list = doc.find("scenes");
  if (list == doc.end()) throw LoadError(fileName, "", "expected a \"scenes\" list");
  if (!list->is_array()) {
    throw LoadError(fileName, "/scenes", "expected a list of scene paths, got " + JsonText::TypeName(*list));
  }

  BuildSceneList result;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const std::string place = JsonText::Pointer({"scenes", i});
    const nlohmann::json& entry = (*list)[i];
    if (!entry.is_string()) {
      throw LoadError(fileName, place, "expected a scene path (a string), got " + JsonText::TypeName(entry));
    }
    Scene scene;
    scene.path = entry.get<std::string>();
    std::string error;
    auto resolved = assets.TryResolve(scene.path, error);
    if (!resolved) throw LoadError(fileName, place, error);
    scene.file = *resolved;

    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is the base
    // name.
    const std::string base = scene.path.substr(scene.path.rfind('/') + 1);
    // The size test also refuses a bare ".scene.json", which would leave an empty name;
    // "main.scene.json" has 15 characters, 11 of them extension, and leaves "main".
    if (base.size() <= SCENE_EXTENSION.size() || !base.ends_with(SCENE_EXTENSION)) {
      throw LoadError(fileName, place,
                      "expected a file name ending in \"" + std::string(SCENE_EXTENSION) + "\", got \"" + base + "\"");
    }
    scene.name = base.substr(0, base.size() - SCENE_EXTENSION.size());
    // Scenes are also loaded by name, so a name must say which one.
    if (const int other = result.IndexOf(scene.name); other >= 0) {
      // Only earlier entries are in the result yet: "a/main.scene.json" at 0 and
      // "b/main.scene.json" at 1 clash here, reported at "/scenes/1".
      throw LoadError(fileName, place,
                      "expected a unique scene name, \"" + scene.name + "\" is also scene " + std::to_string(other));
    }
    result.scenes_.push_back(std::move(scene));
  }
  return result;
}

std::string BuildSceneList::PathOf(int index) const {
  // Checked before the cast, since a negative index would turn into a huge size_t.
  if (index < 0 || index >= Count()) return "";
  return scenes_[static_cast<std::size_t>(index)].path;
}

std::filesystem::path BuildSceneList::FileOf(int index) const {
  if (index < 0 || index >= Count()) return {};
  return scenes_[static_cast<std::size_t>(index)].file;
}

std::string BuildSceneList::NameOf(int index) const {
  if (index < 0 || index >= Count()) return "";
  return scenes_[static_cast<std::size_t>(index)].name;
}

int BuildSceneList::IndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < scenes_.size(); ++i) {
    if (scenes_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace showroom
