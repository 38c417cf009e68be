/*
 * Checks an asset path in two stages: first as text, without touching the disk, then as a real
 * location with links followed. TryResolve runs both and reports through a string; Resolve wraps
 * it and throws.
 */
#include "engine/io/AssetPath.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "engine/io/LoadError.h"

namespace showroom {

std::filesystem::path AssetPath::DefaultRoot() { return "data"; }

AssetPath::AssetPath() : root_(DefaultRoot()) {}

AssetPath::AssetPath(std::filesystem::path root) : root_(std::move(root)) {}

bool AssetPath::IsWellFormed(std::string_view relative, std::string& error) {
  if (relative.empty()) {
    error = "expected an asset path, got an empty one";
    return false;
  }
  if (relative.find('\0') != std::string_view::npos) {
    error = "expected an asset path without NUL bytes";
    return false;
  }
  if (relative.find('\\') != std::string_view::npos) {
    error = "expected '/' as separator, got '\\'";
    return false;
  }
  if (relative.front() == '/') {
    error = "expected a path relative to the asset root, got an absolute one";
    return false;
  }
  std::size_t start = 0;
  // Uses <= so that a trailing slash yields one last empty part and is refused. For "a//b" the
  // second part starts and ends at 2, so it is empty too.
  while (start <= relative.size()) {
    std::size_t end = relative.find('/', start);
    if (end == std::string_view::npos) end = relative.size();
    const std::string_view part = relative.substr(start, end - start);
    if (part.empty()) {
      error = "expected no empty path components";
      return false;
    }
    if (part == "..") {
      error = "expected no '..' components";
      return false;
    }
    if (part == ".") {
      error = "expected no '.' components";
      return false;
    }
    start = end + 1;
  }
  return true;
}

std::optional<std::filesystem::path> AssetPath::TryResolve(std::string_view relative,
                                                           std::string& error) const {
  std::string reason;
  const std::string shown = "asset path '" + std::string(relative) + "'";
  if (!IsWellFormed(relative, reason)) {
    error = shown + " refused: " + reason;
    return std::nullopt;
  }
  std::error_code ec;
  // canonical needs an existing root, so a missing one is reported here. It also resolves links in
  // the root, without which the comparison below could refuse good files.
  const std::filesystem::path root = std::filesystem::canonical(root_, ec);
  if (ec) {
    error = shown + " refused: asset root '" + root_.string() + "' is not usable: " + ec.message();
    return std::nullopt;
  }
  // Links are followed here, so a link anywhere along the path that points out is caught.
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(root / std::string(relative), ec);
  if (ec) {
    error = shown + " refused: " + ec.message();
    return std::nullopt;
  }
  // Compare whole components: "/srv/data2" is not inside "/srv/data".
  auto r = root.begin();
  auto p = resolved.begin();
  // The root's components must be a prefix of the resolved ones; `p` is tested for the end before
  // it is read.
  for (; r != root.end(); ++r, ++p) {
    if (p == resolved.end() || *p != *r) {
      error = shown + " refused: expected a file inside the asset root, it leads to '" + resolved.string() + "'";
      return std::nullopt;
    }
  }
  // All components matched and none are left, as when a link inside the root leads back to it.
  if (p == resolved.end()) {
    error = shown + " refused: expected a file inside the asset root, got the root itself";
    return std::nullopt;
  }
  return resolved;
}

std::filesystem::path AssetPath::Resolve(std::string_view relative) const {
  std::string error;
  auto resolved = TryResolve(relative, error);
  if (!resolved) throw LoadError(std::string(relative), error);
  return *resolved;
}

}  // namespace showroom
