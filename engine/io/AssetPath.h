#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace showroom {

// Turns an asset path from a data file ("cars/sample/car.glb") into a file under the asset root.
// Data comes from outside, so a path that could leave the root is refused before anything is
// opened: empty, absolute, any "." or ".." component, empty components ("a//b"), backslashes,
// NUL bytes, and paths that a symbolic link leads outside the root.
class AssetPath {
 public:
  // "data", relative to the working directory.
  static std::filesystem::path DefaultRoot();

  AssetPath();
  explicit AssetPath(std::filesystem::path root);

  const std::filesystem::path& root() const { return root_; }

  // The file the asset path names (canonical; it need not exist yet). Throws LoadError naming
  // the path and the reason.
  std::filesystem::path Resolve(std::string_view relative) const;
  // As Resolve, reporting through `error` instead of throwing.
  std::optional<std::filesystem::path> TryResolve(std::string_view relative, std::string& error) const;

  // The checks that need no file system; `error` says what is wrong.
  static bool IsWellFormed(std::string_view relative, std::string& error);

 private:
  std::filesystem::path root_;
};

}  // namespace showroom
