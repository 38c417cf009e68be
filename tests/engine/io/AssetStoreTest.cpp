/*
 * Runs AssetStore and SceneManager against files written to a temporary root. An async load is
 * read and parsed by a worker, but the asset is made during a frame, so those tests step a
 * TestHarness until the operation is done. Finished assets stay in the store's cache until
 * UnloadUnusedAssets finds that the scene no longer reaches them. The scene tests build on the
 * same fixture, lend its store to the static SceneManager and see a requested scene only after the
 * next step.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "tests/engine/io/LoadGate.h"
#include "engine/core/Routine.h"
#include "engine/io/AppServices.h"
#include "engine/io/AssetStore.h"
#include "engine/io/SceneFile.h"
#include "engine/io/SceneManager.h"
#include "engine/platform/TestHarness.h"
#include "tests/engine/io/Files.h"
#include "tests/engine/io/SampleTypes.h"
#include "tests/engine/io/TempDir.h"

namespace showroom {
namespace {

using sample::Preset;
using sample::Probe;

constexpr const char* RED = R"({ "type": "Preset", "fields": { "displayName": "Red" } })";
// The preset path makes the template depend on a second asset, so loading it also brings
// red.asset.json into the store.
constexpr const char* WHEEL = R"({ "objects": [ { "id": 1, "name": "Wheel",
  "components": [ { "type": "Probe", "fields": { "preset": "red.asset.json" } } ] } ] })";

class AssetStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sample::RegisterSampleTypes();
    WriteText(root() / "red.asset.json", RED);
    WriteText(root() / "blue.asset.json", R"({ "type": "Preset", "fields": { "displayName": "Blue" } })");
    WriteText(root() / "wheel.template.json", WHEEL);
  }
  std::filesystem::path root() const { return dir.path() / "data"; }
  // Has to stay above store, whose initializer uses it: members are built in declaration order.
  // Both exist before SetUp writes the files.
  TempDir dir;
  AssetStore store{dir.path() / "data"};
};


TEST_F(AssetStoreTest, RefusesPathsThatLeaveTheRootWithoutOpeningThem) {
  WriteText(dir.path() / "outside.asset.json", RED);
  std::filesystem::create_symlink(dir.path() / "outside.asset.json", root() / "link.asset.json");
  std::filesystem::create_directory_symlink(dir.path(), root() / "up");
  struct Case {
    std::string path;
    std::string reason;
  } cases[] = {
      {(dir.path() / "outside.asset.json").string(), "absolute"},
      {"../outside.asset.json", ".."},
      {"./red.asset.json", "."},
      {"link.asset.json", "outside"},
      {"up/outside.asset.json", "outside"},
      {"a\\..\\outside.asset.json", "separator"},
      {"", "empty"},
  };
  for (auto& c : cases) {
    std::string error;
    EXPECT_EQ(store.LoadAsset(c.path, error), nullptr) << c.path;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.path << ": " << error;
    // A refused path gives an operation that is already finished on return, so nobody has to step
    // a frame to learn of the error.
    auto op = store.LoadAsync(c.path);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(op->Result(), nullptr);
    EXPECT_FALSE(op->Error().empty());
  }
  EXPECT_EQ(store.CachedCount(), 0u);
  // An unreadable file outside the root shows the file was never opened: a refusal, not a read error.
  std::filesystem::permissions(dir.path() / "outside.asset.json", std::filesystem::perms::none);
  std::string error;
  EXPECT_EQ(store.LoadAsset("../outside.asset.json", error), nullptr);
  EXPECT_EQ(error.find("cannot"), std::string::npos) << error;
}

TEST_F(AssetStoreTest, LoadsOnceByPathAndReportsMissingOrUnknownFiles) {
  std::string error;
  auto a = store.Load<Preset>("red.asset.json", error);
  ASSERT_TRUE(a) << error;
  EXPECT_EQ(store.Load<Preset>("red.asset.json", error), a);
  EXPECT_EQ(store.CachedCount(), 1u);
  EXPECT_EQ(store.Load<Preset>("gone.asset.json", error), nullptr);
  EXPECT_NE(error.find("gone.asset.json"), std::string::npos) << error;
  WriteText(root() / "notes.txt", "hi");
  // The file exists, which leaves the missing loader for .txt as the reason to fail.
  EXPECT_EQ(store.LoadAsset("notes.txt", error), nullptr);
  EXPECT_NE(error.find("no loader"), std::string::npos) << error;
}

// A type that names its objects, as Material does; loaded from a file it takes the file's name.
class Swatch : public Asset {
 public:
  Swatch() { name = "Swatch"; }
  float gloss = 0.f;
};

TEST_F(AssetStoreTest, DataAssetsAreNamedAfterTheirFile) {
  // The registry outlives the test, so without this check a repeated run in one process would
  // register the type twice.
  if (!TypeRegistry::Get().Find<Swatch>()) Register<Swatch>("Swatch").Base<Asset>().Field("gloss", &Swatch::gloss);
  WriteText(root() / "paint_red.asset.json", R"({ "type": "Swatch", "fields": { "gloss": 0.5 } })");
  std::string error;
  auto red = store.Load<Preset>("red.asset.json", error);
  auto paint = store.Load<Swatch>("paint_red.asset.json", error);
  ASSERT_TRUE(red && paint) << error;
  EXPECT_EQ(red->name, "red");
  // The whole ".asset.json" ending is cut, and the name set in the constructor gives way to the
  // file's.
  EXPECT_EQ(paint->name, "paint_red");
  EXPECT_FLOAT_EQ(paint->gloss, 0.5f);
}

TEST_F(AssetStoreTest, RegisteredLoadersHandleTheirExtension) {
  struct Text : Asset {
    std::string text;
  };
  // The first function gets only the source and passes its result on as shared_ptr<void>; the
  // second makes the asset from it. In an async load parsing belongs to the worker, which is why
  // only the second function is handed the store. Its cast is unchecked, so both have to agree on
  // the type, here std::string.
  store.RegisterLoader(".txt", {[](const AssetSource& s) { return std::make_shared<std::string>(s.bytes); },
                                [](const AssetSource&, std::shared_ptr<void> parsed, AssetStore&) {
                                  auto t = std::make_shared<Text>();
                                  t->text = *static_cast<std::string*>(parsed.get());
                                  return t;
                                }});
  WriteText(root() / "notes/a.txt", "hello");
  std::string error;
  auto t = store.Load<Text>("notes/a.txt", error);
  ASSERT_TRUE(t) << error;
  EXPECT_EQ(t->text, "hello");
  EXPECT_EQ(t->path, "notes/a.txt");
}

using Gate = test::LoadGate;

TEST_F(AssetStoreTest, AsyncLoadGrowsOverFramesAndFinishesOnTheMainThread) {
  TestHarness h;
  Gate gate;
  // Holding the worker at "read" and then at "parse" lets the test sample progress at known points
  // instead of racing the thread. The callback refers to the local gate, so the load has to be
  // finished before the test returns.
  store.SetWorkerGate([&](const std::string& p, const std::string& s) { gate.Pass(p, s); });
  auto op = store.LoadAsync("wheel.template.json");
  EXPECT_EQ(store.LoadAsync("wheel.template.json"), op) << "one load per path";
  std::vector<float> seen;
  auto frame = [&] {
    h.Step();
    seen.push_back(op->Progress());
  };
  gate.WaitFor("read");
  frame();
  EXPECT_FALSE(op->IsDone());
  gate.Open();
  gate.WaitFor("parse");
  frame();
  EXPECT_FALSE(op->IsDone());
  gate.Open();
  // The worker is done once the job is parsed; the asset is made by the next frame's hook.
  ASSERT_TRUE(h.StepUntil([&] { return op->IsDone(); }, 1000000));
  // The steps inside StepUntil aren't sampled, so the final value is added by hand. That makes
  // three: 0 while reading, something between 0 and 1 while parsing, and 1 when done.
  seen.push_back(op->Progress());
  EXPECT_EQ(seen.front(), 0.f);
  EXPECT_GT(seen[1], seen[0]);
  EXPECT_LT(seen[1], 1.f);
  EXPECT_EQ(seen.back(), 1.f);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  auto tmpl = op->ResultAs<Template>();
  ASSERT_TRUE(tmpl) << op->Error();
  EXPECT_EQ(tmpl->Root()->GetComponent<Probe>()->preset->displayName, "Red");
  std::string error;
  EXPECT_EQ(store.Load<Template>("wheel.template.json", error), tmpl) << "finished loads are cached";
}

TEST_F(AssetStoreTest, RoutineWaitsForAnAsyncLoadAndBadFilesFinishWithAnError) {
  TestHarness h;
  WriteText(root() / "broken.template.json", "{ \"objects\": [ { \"id\": 1, } ] }");
  auto good = store.LoadAsync("wheel.template.json");
  auto bad = store.LoadAsync("broken.template.json");
  bool resumed = false;
  struct Waiter : Component {};
  auto* w = h.scene().CreateObject("W")->AddComponent<Waiter>();
  // The lambda captures nothing, because its closure is gone after this statement while the
  // coroutine runs on; parameters live in the coroutine's own frame. The operation is passed by
  // value to keep it alive, the flag by reference to a local that outlasts the wait.
  w->StartCoroutine([](std::shared_ptr<AssetLoadOperation> op, bool& flag) -> Routine {
    co_await WaitAsync(*op);
    flag = true;
  }(good, resumed));
  ASSERT_TRUE(h.StepUntil([&] { return resumed && bad->IsDone(); }, 1000000));
  EXPECT_TRUE(good->Result());
  EXPECT_EQ(bad->Result(), nullptr);
  EXPECT_NE(bad->Error().find("broken.template.json:1:"), std::string::npos) << bad->Error();
  EXPECT_TRUE(h.log().Contains(LogLevel::Error, "broken.template.json"));
}

TEST_F(AssetStoreTest, UnloadReleasesWhatTheSceneNoLongerReaches) {
  Scene scene("s");
  Scene::SetActive(&scene);
  std::string error;
  auto tmpl = store.Load<Template>("wheel.template.json", error);
  ASSERT_TRUE(tmpl) << error;
  Ref<Preset> red = tmpl->Root()->GetComponent<Probe>()->preset;
  // The owning pointer from Load is a temporary, so afterwards the cache is what keeps blue alive.
  // A Ref doesn't own its asset and tests false once that is gone.
  Ref<Preset> blue(store.Load<Preset>("blue.asset.json", error).get());
  auto* holder = scene.CreateObject("Holder")->AddComponent<Probe>();
  holder->prefab = Ref<Template>(tmpl.get());
  tmpl.reset();
  // Blue: nothing refers to it. The template is held by the scene, red through the template.
  EXPECT_EQ(store.UnloadUnusedAssets(), 1u);
  EXPECT_FALSE(blue);
  EXPECT_TRUE(red);
  EXPECT_TRUE(holder->prefab);
  holder->prefab = nullptr;
  EXPECT_EQ(AssetStore::Get().UnloadUnusedAssets(), 0u) << "the engine's store is another store";
  // With prefab cleared, the template goes, and red, which was reached through it, goes in the
  // same call: 3 cached, less 1, less 2, leaves 0.
  EXPECT_EQ(store.UnloadUnusedAssets(), 2u);
  EXPECT_FALSE(red);
  EXPECT_EQ(store.CachedCount(), 0u);
  // The scene is a local, so the global pointer to it has to be cleared before it is destroyed.
  Scene::SetActive(nullptr);
}

TEST_F(AssetStoreTest, ReleaseServiceRunsTheHooks) {
  int ran = 0;
  const int id = AppServices::AddReleaseHook([&] { ++ran; });
  AppServices::ReleaseUnusedAssetsAndCollect();
  // The hook refers to a local while the service is global, so it has to be removed before the
  // test ends.
  AppServices::RemoveReleaseHook(id);
  AppServices::ReleaseUnusedAssetsAndCollect();
  EXPECT_EQ(ran, 1);
}

class SceneManagerTest : public AssetStoreTest {
 protected:
  void SetUp() override {
    // Called by hand because gtest runs only the overriding SetUp; the scenes below need its types
    // and red.asset.json.
    AssetStoreTest::SetUp();
    WriteText(root() / "scenes.json", R"({ "scenes": [ "scenes/first.scene.json", "scenes/second.scene.json",
                                             "scenes/broken.scene.json" ] })");
    WriteText(root() / "scenes/first.scene.json", R"({ "objects": [ { "id": 1, "name": "First" } ] })");
    // The 1 in "other" is an object id, here the object's own, which is why awakeOther is expected
    // to be "Second".
    WriteText(root() / "scenes/second.scene.json", R"({ "objects": [ { "id": 1, "name": "Second",
      "components": [ { "type": "Probe", "fields": { "other": 1, "preset": "red.asset.json" } } ] } ] })");
    WriteText(root() / "scenes/broken.scene.json", R"({ "objects": [ { "id": 1, "components": [ { "type": "Nope" } ] } ] })");
    SceneManager::SetAssetStore(&store);
  }
  // SceneManager was given the address of the fixture's store, so it is cleared before that member
  // is destroyed.
  void TearDown() override { SceneManager::SetAssetStore(nullptr); }
};

TEST_F(SceneManagerTest, LoadsByIndexOrNameAtTheEndOfTheFrame) {
  TestHarness h;
  h.scene().CreateObject("Old");
  ASSERT_TRUE(SceneManager::LoadScene("second"));
  EXPECT_NE(h.scene().Find("Old"), nullptr) << "nothing changes before the frame ends";
  h.Step();
  EXPECT_EQ(h.scene().Find("Old"), nullptr);
  SceneObject* second = h.scene().Find("Second");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(h.scene().name(), "second");
  EXPECT_EQ(h.scene().buildIndex, 1);
  EXPECT_EQ(second->GetComponent<Probe>()->awakeOther, "Second");
  EXPECT_EQ(Scene::Active(), &h.scene());
  ASSERT_TRUE(SceneManager::LoadScene(0));
  h.Step();
  EXPECT_NE(h.scene().Find("First"), nullptr);
  EXPECT_EQ(h.scene().buildIndex, 0);
}

TEST_F(SceneManagerTest, AFailedLoadKeepsTheRunningScene) {
  TestHarness h;
  h.scene().CreateObject("Running");
  EXPECT_FALSE(SceneManager::LoadScene(7));
  EXPECT_FALSE(SceneManager::LoadScene("third"));
  EXPECT_TRUE(h.log().Contains(LogLevel::Error, "\"third\""));
  // This scene is in the list, so the request is accepted, unlike 7 and "third" above. True
  // therefore doesn't promise a loadable file: the error is found in the log after the step, with
  // the old scene still in place.
  ASSERT_TRUE(SceneManager::LoadScene("broken"));
  h.Step();
  EXPECT_NE(h.scene().Find("Running"), nullptr);
  EXPECT_TRUE(h.log().Contains(LogLevel::Error, "scenes/broken.scene.json: at /objects/0/components/0/type"));
  // A list entry whose file doesn't exist behaves the same.
  std::filesystem::remove(root() / "scenes/first.scene.json");
  ASSERT_TRUE(SceneManager::LoadScene(0));
  h.Step();
  EXPECT_NE(h.scene().Find("Running"), nullptr);
  EXPECT_TRUE(h.log().Contains(LogLevel::Error, "scenes/first.scene.json"));
}

TEST(BuildList, ShippedListNamesTheMainScene) {
  // Reads the shipped data directory instead of a temporary one, so renaming the main scene or
  // moving it off index 0 fails here.
  const auto list = BuildSceneList::Load(AssetPath(SHOWROOM_DATA_DIR));
  ASSERT_GE(list.Count(), 1);
  EXPECT_EQ(list.PathOf(0), "scenes/main.scene.json");
  EXPECT_EQ(list.IndexOf("main"), 0);
}

}  // namespace
}  // namespace showroom
