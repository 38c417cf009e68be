/*
 * Checks how a JSON list of scene paths becomes numbered, named scenes and how bad lists are
 * reported. A scene's index is its place in the list, and its name is the file name without
 * ".scene.json". Entries go through AssetPath and have to stay inside the root, but the scene
 * files needn't exist: the fixture creates only directories.
 */
#include "engine/io/BuildSceneList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files.h"
#include "TempDir.h"
#include "engine/io/LoadError.h"

namespace showroom {
namespace {

namespace fs = std::filesystem;

class BuildSceneListTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(tmp.path() / "data/scenes"); }

  // Declared before assets, whose initializer reads it.
  TempDir tmp;
  AssetPath assets{tmp.path() / "data"};
};

TEST_F(BuildSceneListTest, ScenesGetIndexAndName) {
  WriteText(tmp.path() / "data/scenes.json", R"({
    // the first one starts
    "scenes": [ "scenes/main.scene.json", "scenes/showroom.night.scene.json", "extra.scene.json" ]
  })");
  const BuildSceneList list = BuildSceneList::Load(assets);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.NameOf(0), "main");
  // Only the fixed ending is cut, so a dot inside the name survives.
  EXPECT_EQ(list.NameOf(1), "showroom.night");
  EXPECT_EQ(list.NameOf(2), "extra");
  EXPECT_EQ(list.PathOf(1), "scenes/showroom.night.scene.json");
  EXPECT_EQ(list.FileOf(0), fs::canonical(tmp.path() / "data") / "scenes/main.scene.json");
  EXPECT_EQ(list.IndexOf("extra"), 2);
  EXPECT_EQ(list.IndexOf("Main"), -1);
  EXPECT_EQ(list.IndexOf(""), -1);
  // These lie one step outside either end of 0..2. Since they give empty results and no exception,
  // the -1 from a failed IndexOf can be passed straight on.
  for (int outside : {-1, 3}) {
    EXPECT_EQ(list.PathOf(outside), "");
    EXPECT_EQ(list.NameOf(outside), "");
    EXPECT_TRUE(list.FileOf(outside).empty());
  }
  EXPECT_EQ(BuildSceneList::Parse(assets, "{\"scenes\": []}", "empty.json").Count(), 0);
}

TEST_F(BuildSceneListTest, BadListsNamePlaceAndExpectation) {
  struct Case {
    std::string text;
    std::string error;
  };
  // In the first case the column is that of the bracket after the extra comma: the list opens at
  // 12, the string fills 13 to 26, the comma is 27, so the bracket is 28. The last case shows that
  // names have to be unique, not just paths: both entries come out as "a".
  const std::vector<Case> cases = {
      {"{\"scenes\": [\"a.scene.json\",]}", "scenes.json:1:28: syntax error"},
      {"[\"a.scene.json\"]", "scenes.json: at /: expected an object with a \"scenes\" list, got an array"},
      {"{\"levels\": []}", "scenes.json: at /: expected a \"scenes\" list"},
      {"{\"scenes\": \"a.scene.json\"}", "scenes.json: at /scenes: expected a list of scene paths, got a string"},
      {"{\"scenes\": [\"a.scene.json\", 3]}", "scenes.json: at /scenes/1: expected a scene path (a string), got a number"},
      {"{\"scenes\": [\"../a.scene.json\"]}", "scenes.json: at /scenes/0: asset path '../a.scene.json' refused"},
      {"{\"scenes\": [\"/abs/a.scene.json\"]}", "at /scenes/0: asset path '/abs/a.scene.json' refused"},
      {"{\"scenes\": [\"scenes/a.json\"]}", "at /scenes/0: expected a file name ending in \".scene.json\", got \"a.json\""},
      {"{\"scenes\": [\"scenes/.scene.json\"]}", "at /scenes/0: expected a file name ending in"},
      {"{\"scenes\": [\"a.scene.json\", \"scenes/a.scene.json\"]}",
       "at /scenes/1: expected a unique scene name, \"a\" is also scene 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      BuildSceneList::Parse(assets, c.text, "scenes.json");
      ADD_FAILURE() << "accepted";
    } catch (const LoadError& e) {
      // The text may stand anywhere in the message, so a case can leave out the source name.
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
  }
}

TEST_F(BuildSceneListTest, UnreadableOrRefusedListFile) {
  EXPECT_THROW(BuildSceneList::Load(assets), LoadError);  // no scenes.json yet
  try {
    // The list's own path is checked like an asset path; looking for "refused" tells this from a
    // file that is merely absent.
    BuildSceneList::Load(assets, "../scenes.json");
    ADD_FAILURE() << "accepted";
  } catch (const LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("refused"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace showroom
