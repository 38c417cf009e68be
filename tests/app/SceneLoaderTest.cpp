/*
 * Runs SceneLoader against real scene files in a temporary folder and checks which scene ends up
 * running. A request goes from the loader, or from a button wired to it, through SceneManager,
 * which finds the file by build index or name in the AssetStore. The tests step one frame after a
 * request before they look at the scene's name. SceneManager holds static state, so the fixture
 * resets it before and after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "app/SceneLoader.h"
#include "engine/io/AssetStore.h"
#include "engine/io/RegisterIoTypes.h"
#include "engine/io/SceneManager.h"
#include "engine/io/SceneFile.h"
#include "engine/platform/TestHarness.h"
#include "engine/ui/Button.h"
#include "app/RegisterSystemTypes.h"

namespace showroom {
namespace {

// A build of three small scenes in a temporary asset root.
class SceneLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterIoTypes();
    // The process id keeps test processes that run at the same time out of each other's folder.
    root = std::filesystem::temp_directory_path() / ("showroom-scene-loader-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "scenes");
    // The position in this list is the build index: first is 0, second is 1 and third is 2.
    Write("scenes.json", R"({ "scenes": ["scenes/first.scene.json", "scenes/second.scene.json", "scenes/third.scene.json"] })");
    for (const char* n : {"first", "second", "third"})
      Write(std::string("scenes/") + n + ".scene.json", std::string(R"({ "objects": [ { "id": 1, "name": ")") + n + R"(" } ] })");
    store = std::make_unique<AssetStore>(root);
    SceneManager::Reset();
    SceneManager::SetAssetStore(store.get());
    loader = h.scene().CreateObject("loader")->AddComponent<SceneLoader>();
    // Loading on start is on by default. Left on, this loader would load scene 0 in the first step
    // and hide what a test asked for.
    loader->onStart = false;
  }
  void TearDown() override {
    // SceneManager was given a plain pointer to the store, so it is cleared while the store still
    // exists.
    SceneManager::SetAssetStore(nullptr);
    SceneManager::Reset();
    std::filesystem::remove_all(root);
  }
  void Write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
  std::string Running() { return h.scene().name(); }

  TestHarness h;
  std::filesystem::path root;
  std::unique_ptr<AssetStore> store;
  SceneLoader* loader = nullptr;
};

TEST_F(SceneLoaderTest, MinusOneLoadsTheBuildIndexOfLoadIndex) {
  loader->loadIndex = 2;
  // -1 stands for the loader's own loadIndex, here 2, which is the third scene.
  loader->LoadScene(-1);
  h.Step(1);
  EXPECT_EQ(Running(), "third");
  EXPECT_EQ(h.scene().buildIndex, 2);
}

TEST_F(SceneLoaderTest, ByIndexAndByName) {
  loader->LoadScene(1);
  h.Step(1);
  EXPECT_EQ(Running(), "second");
  // The second request comes from a loader created in the newly loaded scene, since the fixture's
  // loader belonged to the one before.
  auto* again = h.scene().CreateObject("loader")->AddComponent<SceneLoader>();
  again->onStart = false;
  again->LoadScene("first");
  h.Step(1);
  EXPECT_EQ(Running(), "first");
}

TEST_F(SceneLoaderTest, StartLoadsByItselfUnlessTurnedOff) {
  auto* startLoader = h.scene().CreateObject("auto")->AddComponent<SceneLoader>();
  startLoader->loadIndex = 1;
  h.Step(1);
  EXPECT_EQ(Running(), "second");
}

TEST_F(SceneLoaderTest, UnknownSceneKeepsTheRunningOne) {
  const std::string before = Running();
  // Valid indices run from 0 to 2. Each of the two failed requests logs one error, and the step
  // shows that no load was left pending.
  loader->LoadScene(7);
  loader->LoadScene("nowhere");
  h.Step(1);
  EXPECT_EQ(Running(), before);
  EXPECT_EQ(h.log().Lines(LogLevel::Error).size(), 2u);
}

// Buttons wired in a scene file reach both forms of LoadScene by the one name; the old name of
// the string form still loads.
TEST_F(SceneLoaderTest, ButtonsInAFileCallLoadSceneByIndexOrByName) {
  RegisterSystemTypes();
  // The argument is pasted into the file as raw JSON, so 2 is a number and the quoted names are
  // strings. That type selects the form of LoadScene to call.
  struct Case {
    const char* operation;
    const char* argument;
    const char* expected;
  } cases[] = {{"LoadScene", "2", "third"}, {"LoadScene", "\"second\"", "second"}, {"LoadSceneByName", "\"first\"", "first"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    // The file is rewritten for each case and loaded directly by path, as it is not in the build
    // list. The button refers to the loader by its id, 2.
    Write("scenes/menu.scene.json", std::string(R"({ "objects": [ { "id": 1, "name": "menu", "components": [
        { "id": 2, "type": "SceneLoader", "fields": { "onStart": false } },
        { "id": 3, "type": "Button", "fields": { "onClick": [ { "target": 2, "operation": ")") +
                                        c.operation + R"(", "argument": )" + c.argument + " } ] } } ] } ] }");
    std::string error;
    ASSERT_TRUE(SceneFile::Load(*store, "scenes/menu.scene.json", h.scene(), error)) << error;
    Button* button = nullptr;
    h.scene().ForEachObject(false, [&](SceneObject& o) {
      if (o.name == "menu") button = o.GetComponent<Button>();
    });
    ASSERT_NE(button, nullptr);
    button->Press();
    h.Step(1);
    EXPECT_EQ(Running(), c.expected);
  }
  // The log is not cleared between cases, so this covers the whole loop.
  EXPECT_TRUE(h.log().Lines(LogLevel::Error).empty()) << ::testing::PrintToString(h.log().Lines());
}

}  // namespace
}  // namespace showroom
