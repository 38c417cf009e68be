/*
 * Builds a small directory tree with links that lead out of the asset root or stay inside it, then
 * checks which paths AssetPath lets through. TryResolve gives the real location, or nothing plus a
 * reason; Resolve turns the same refusal into a LoadError. The tree is built anew for each test.
 */
#include "engine/io/AssetPath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files.h"
#include "TempDir.h"
#include "engine/io/LoadError.h"

namespace showroom {
namespace {

namespace fs = std::filesystem;

class AssetPathTest : public ::testing::Test {
 protected:
  // The files go first because a link can be created only in a directory that already exists.
  void SetUp() override {
    root = tmp.path() / "data";
    WriteText(root / "cars/sample/car.glb", "x");
    WriteText(tmp.path() / "secret.txt", "outside");
    WriteText(tmp.path() / "data2/other.json", "{}");
    fs::create_directory_symlink(tmp.path(), root / "up");            // leads out
    fs::create_symlink(tmp.path() / "secret.txt", root / "secret");  // leads out
    fs::create_directory_symlink(root / "cars", root / "alias");      // stays inside
    fs::create_directory_symlink(tmp.path() / "data2", root / "sibling");
  }

  TempDir tmp;
  fs::path root;
};

TEST_F(AssetPathTest, ConfinesPathsToTheRoot) {
  struct Case {
    std::string path;
    std::string refusal;  // empty: accepted
    std::string resolved = "";
  };
  // A file needn't exist for its path to be accepted, and a link that stays inside resolves to its
  // target. "cars/.." would not leave the root but is refused for its spelling. The NUL case
  // states its length, 4 + 1 + 1 = 6, since a plain literal would end at "cars".
  const std::vector<Case> cases = {
      {"cars/sample/car.glb", "", "cars/sample/car.glb"},
      {"cars/sample/not-yet-there.json", "", "cars/sample/not-yet-there.json"},
      {"alias/sample/car.glb", "", "cars/sample/car.glb"},
      {"", "empty"},
      {"/etc/passwd", "absolute"},
      {"..", "'..'"},
      {"../secret.txt", "'..'"},
      {"a/../../b", "'..'"},
      {"cars/..", "'..'"},
      {"./cars/sample/car.glb", "'.'"},
      {"cars//sample", "empty path components"},
      {"cars/", "empty path components"},
      {"cars\\sample\\car.glb", "'\\'"},
      {std::string("cars\0x", 6), "NUL"},
      {"up/secret.txt", "inside the asset root"},
      {"secret", "inside the asset root"},
      {"sibling/other.json", "inside the asset root"},  // "data2" shares a prefix with "data"
  };
  const AssetPath assets(root);
  for (const Case& c : cases) {
    SCOPED_TRACE("path '" + c.path + "'");
    std::string error;
    auto resolved = assets.TryResolve(c.path, error);
    if (c.refusal.empty()) {
      ASSERT_TRUE(resolved) << error;
      // The root is canonicalized too, as the temporary directory may itself be reached through a
      // link.
      EXPECT_EQ(*resolved, fs::canonical(root) / c.resolved);
    } else {
      EXPECT_FALSE(resolved);
      EXPECT_NE(error.find("refused"), std::string::npos) << error;
      EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
      EXPECT_THROW(assets.Resolve(c.path), LoadError);
    }
  }
}

TEST_F(AssetPathTest, MissingRootAndDefault) {
  // A root that isn't there is no error at construction; it is reported by TryResolve.
  const AssetPath missing(tmp.path() / "nope");
  std::string error;
  EXPECT_FALSE(missing.TryResolve("a.json", error));
  EXPECT_NE(error.find("asset root"), std::string::npos) << error;
  EXPECT_EQ(AssetPath().root(), fs::path("data"));
}

}  // namespace
}  // namespace showroom
