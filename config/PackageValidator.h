#pragma once
#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace showroom {

class AssetStore;

// One thing wrong with a car package: the file, the place in it (a field path such as
// "partsMaterialsArray[5]" for a data asset, "objects[0].components[2].fields.parts[1]" for a
// template) and what is wrong. Warnings name what loads and runs but is most likely a slip.
struct PackageProblem {
  bool error = true;
  std::string file;
  std::string place;
  std::string message;

  // "error: FILE: PLACE: message" (the place left out when there is none).
  std::string Line() const;
};

struct PackageReport {
  std::string templatePath;  // asset path of the template checked; the target as given if none was found
  std::vector<PackageProblem> problems;
  size_t presetsChecked = 0;
  size_t materialsChecked = 0;

  size_t Errors() const;
  size_t Warnings() const;
  // 0 without errors (warnings alone are fine), 3 with.
  int ExitCode() const;
  // The problems one a line, then a line with the counts.
  void Print(std::ostream& out) const;
};

// Checks a car package without running it: loads its template, presets, materials, textures and
// model through the asset store (nothing is instantiated, no frame runs) and reports everything
// that would make the car break or misbehave at run time, each problem once.
class PackageValidator {
 public:
  static constexpr int EXIT_PROBLEMS = 3;
  // The scene whose region buttons give the region ids, under the asset root.
  static constexpr const char* REGION_SCENE = "scenes/main.scene.json";

  // `store` carries the asset root and the loaders (templates, data assets, models, textures,
  // sounds, animation controllers).
  explicit PackageValidator(AssetStore& store);

  // Region ids to check presets against; by default those of REGION_SCENE's region buttons.
  void SetRegions(std::vector<std::string> regions);

  // `target`: a template file, or a folder holding exactly one *.template.json; a path on disk
  // under the asset root, or an asset path.
  PackageReport Validate(const std::string& target);

  // The arguments of "SetRegion" calls that the scene's event lists make on its application
  // controller, in file order, each once.
  static std::vector<std::string> RegionsOfScene(const nlohmann::json& scene);

 private:
  AssetStore& store_;
  std::vector<std::string> regions_;
  bool regionsGiven_ = false;
};

}  // namespace showroom
