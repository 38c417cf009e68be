/*
 * Takes scene, template and data asset files from JSON text to live objects and back, and checks
 * the errors and log lines that bad input gives. Input is either written to a temporary directory
 * and loaded through the asset store by relative path, or passed inline to SceneFile::Parse, whose
 * result AttachTo puts into a scene. SceneFile::Load and the store report failure through a
 * string, while Parse throws LoadError. The active scene is process-wide, so a test that points it
 * at a local scene sets it back to null before that scene goes away.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/io/AssetStore.h"
#include "engine/io/DataAssetFile.h"
#include "engine/io/JsonText.h"
#include "engine/io/LoadError.h"
#include "engine/io/SceneFile.h"
#include "tests/engine/io/Files.h"
#include "tests/engine/io/SampleTypes.h"
#include "tests/engine/io/TempDir.h"

namespace showroom {
namespace {

using nlohmann::json;
using sample::Mode;
using sample::Preset;
using sample::Probe;

// GoogleTest builds a new fixture for each test, so the directory, the store with its cached
// assets and the captured log all start fresh. Only the type registry carries over from one test
// to the next.
class SceneFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sample::RegisterSampleTypes();
    WriteText(dir.path() / "presets/red.asset.json",
              R"({ "type": "Preset", "fields": { "displayName": "Red", "tint": [1, 0, 0] } })");
    // The fallback is named from the store's root, not from the folder of the blue preset. Loading
    // blue therefore loads red as well.
    WriteText(dir.path() / "presets/blue.asset.json",
              R"({ "type": "Preset", "fields": { "displayName": "Blue", "fallback": "presets/red.asset.json" } })");
    // Objects and components share one range of ids. The probe on Wheel refers to 3 and 4, which
    // come later in the list, so references can only be resolved once the whole list has been
    // read.
    WriteText(dir.path() / "parts/wheel.template.json", R"({ "objects": [
      { "id": 1, "name": "Wheel", "components": [ { "id": 2, "type": "Probe", "fields": { "other": 3, "peer": 4 } } ] },
      { "id": 3, "name": "Rim", "parent": 1, "components": [ { "id": 4, "type": "Probe" } ] } ] })");
  }
  TempDir dir;
  // Must stay declared after `dir`: members are initialised in order of declaration, and this one
  // reads the directory's path.
  AssetStore store{dir.path()};
  LogCapture log;
};

// Every field kind, set to something other than its default.
constexpr const char* EVERY_KIND = R"({
  // comments are allowed
  "version": 1,
  "objects": [
    { "id": 1, "name": "Root", "layer": 8, "tag": "MainCamera",
      "transform": { "id": 2, "position": [1, 2.5, -3], "rotation": [0, 0.7071068, 0, 0.7071068], "scale": [2, 2, 2] },
      "components": [
        { "id": 3, "type": "Probe", "fields": {
            "flag": true, "count": -42, "speed": 0.1, "label": "héllo \"quoted\"",
            "v2": [1, 2], "v3": [1, 2, 3], "v4": [1, 2, 3, 4], "q": [0, 0, 0.3826834, 0.9238795],
            "color": [0.25, 0.5, 0.75, 0.5],
            "other": 4, "peer": 5, "anyComponent": 2, "preset": "presets/blue.asset.json",
            "prefab": "parts/wheel.template.json",
            "weights": [0.5, 1e-3, 3], "triple": [7, 8, 9], "targets": [4, null, 1], "grid": [[1, 2], [], [3]],
            "range": { "min": -1, "max": 5, "steps": [1, 2], "mode": "Slow" },
            "ranges": [ { "mode": "Fast" }, { "max": 2 } ],
            "mode": "Fast",
            "onClick": [ { "target": 5, "operation": "Hit" } ],
            "onCount": [ { "target": 5, "operation": "Add", "argument": 3 }, { "target": 3, "operation": "Add" } ],
            "onText": [ { "target": 5, "operation": "SetLabel", "argument": "fixed" } ] } },
        { "id": 6, "type": "Marker", "enabled": false } ] },
    { "id": 4, "name": "Child", "parent": 1, "active": false,
      "transform": { "euler": [0, 90, 0] },
      "components": [ { "id": 5, "type": "Probe", "fields": { "other": 1 } } ] },
    { "id": 7, "name": "Second root" }
  ]
})";

// The events fire before the scene is saved, so the saved text holds their effects, such as a
// count of -32 instead of -42. The round trip therefore compares two written documents with each
// other, not with EVERY_KIND.
TEST_F(SceneFileTest, EveryFieldKindLoadsAndSavesBackToTheSameScene) {
  Scene scene("s");
  Scene::SetActive(&scene);
  std::string error;
  WriteText(dir.path() / "every.scene.json", EVERY_KIND);
  ASSERT_TRUE(SceneFile::Load(store, "every.scene.json", scene, error)) << error;

  ASSERT_EQ(scene.roots().size(), 2u);
  SceneObject* root = scene.roots()[0].get();
  EXPECT_EQ(root->layer(), 8);
  EXPECT_EQ(root->tag, "MainCamera");
  EXPECT_EQ(root->transform()->localPosition(), glm::vec3(1, 2.5f, -3));
  // The file gives sin and cos of the half angle, both 0.7071068, so the half angle is 45 degrees
  // and the turn about y is 90. The seven digits are rounded, hence the tolerance.
  EXPECT_NEAR(root->transform()->localEulerAngles().y, 90.f, 1e-3f);
  auto* p = root->GetComponent<Probe>();
  ASSERT_NE(p, nullptr);
  SceneObject* child = root->children().at(0).get();
  EXPECT_FALSE(child->activeSelf());
  auto* childProbe = child->GetComponent<Probe>();
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->count, -42);
  EXPECT_FLOAT_EQ(p->speed, 0.1f);
  EXPECT_EQ(p->label, "héllo \"quoted\"");
  EXPECT_EQ(p->v4, glm::vec4(1, 2, 3, 4));
  EXPECT_EQ(p->color, Color(0.25f, 0.5f, 0.75f, 0.5f));
  EXPECT_EQ(p->other.Get(), child);
  EXPECT_EQ(p->peer.Get(), childProbe);
  // Id 2 belongs to the root's transform block, which shows that a transform can be referenced
  // like any other component.
  EXPECT_EQ(p->anyComponent.Get(), root->transform());
  ASSERT_TRUE(p->preset);
  EXPECT_EQ(p->preset->displayName, "Blue");
  ASSERT_TRUE(p->preset->fallback);
  EXPECT_EQ(p->preset->fallback->displayName, "Red");
  ASSERT_TRUE(p->prefab);
  EXPECT_EQ(p->prefab->Root()->name, "Wheel");
  EXPECT_EQ(p->triple, (std::array<int, 3>{7, 8, 9}));
  // A null entry keeps its slot: [4, null, 1] gives three elements with an empty one in the
  // middle.
  ASSERT_EQ(p->targets.size(), 3u);
  EXPECT_EQ(p->targets[0].Get(), child);
  EXPECT_FALSE(p->targets[1]);
  EXPECT_EQ(p->grid, (std::vector<std::vector<int>>{{1, 2}, {}, {3}}));
  EXPECT_EQ(p->range.mode, Mode::Slow);
  EXPECT_EQ(p->range.steps, (std::vector<int>{1, 2}));
  // Each record names just one key here; the keys left out keep the defaults of Range.
  ASSERT_EQ(p->ranges.size(), 2u);
  EXPECT_EQ(p->ranges[0].mode, Mode::Fast);
  EXPECT_FLOAT_EQ(p->ranges[1].max, 2.f);
  EXPECT_EQ(p->mode, Mode::Fast);
  // The transform counts as a component too, so the Marker, second in the file's list, sits at
  // index 2.
  EXPECT_FALSE(root->components()[2]->IsEnabled());
  // The persistent listeners run what the file wired.
  p->onClick.Invoke();
  // The first listener has a fixed argument and ignores the 10, so the child's count goes from 0
  // to 3. The second has none and receives the event's own value: -42 + 10 = -32.
  p->onCount.Invoke(10);
  // The listener's fixed argument wins over the value passed to Invoke, so the label becomes
  // "fixed".
  p->onText.Invoke("ignored");
  EXPECT_EQ(childProbe->hits, 1);
  EXPECT_EQ(childProbe->count, 3);
  EXPECT_EQ(p->count, -32);
  EXPECT_EQ(childProbe->label, "fixed");

  // Saved, loaded again, saved again: the same document.
  const std::string saved = SceneFile::Write(scene);
  Scene again("again");
  Scene::SetActive(&again);
  // The same store is passed in, so asset paths in the saved text resolve to the presets it
  // already holds.
  SceneFile::AttachTo(again, SceneFile::Parse(saved, "saved.scene.json", &store));
  EXPECT_EQ(SceneFile::Write(again), saved);
  auto* q = again.roots()[0]->GetComponent<Probe>();
  EXPECT_EQ(q->preset.Get(), p->preset.Get()) << "assets are shared by path";
  EXPECT_EQ(q->other.Get(), again.roots()[0]->children()[0].get()) << "references point into the new copy";
  EXPECT_FLOAT_EQ(q->speed, 0.1f);
  // This comparison is exact, so the writer has to give enough digits for every float to read back
  // as the same value, and a second load must not shift the rotation.
  EXPECT_EQ(q->q, p->q);
  Scene::SetActive(nullptr);
}

// The transform block can name a subclass with "type" and set that subclass's own members under
// "fields", while position stays a direct key of the block.
TEST_F(SceneFileTest, TransformSubclassesAndSavedFilesLoadBack) {
  Scene scene("s");
  Scene::SetActive(&scene);
  SceneFile::AttachTo(scene, SceneFile::Parse(R"({ "objects": [
    { "id": 1, "name": "Panel", "transform": { "id": 2, "type": "WideTransform", "position": [1, 2, 3], "fields": { "width": 640 } },
      "components": [ { "type": "Probe", "fields": { "anyComponent": 2 } } ] } ] })", "wide.scene.json", &store));
  // transform() is typed as the base class; the cast gives null if the loader had built a plain
  // Transform.
  auto* wide = dynamic_cast<sample::WideTransform*>(scene.roots()[0]->transform());
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(wide->width, 640.f);
  EXPECT_EQ(wide->localPosition(), glm::vec3(1, 2, 3));
  // The reference by id must reach the subclass instance that the object really uses.
  EXPECT_EQ(scene.roots()[0]->GetComponent<Probe>()->anyComponent.Get(), wide);

  std::string error;
  ASSERT_TRUE(SceneFile::Save(scene, dir.path() / "saved.scene.json", error)) << error;
  // Save writes under this name first, and a successful save must not leave it behind.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "saved.scene.json.tmp"));
  Scene loaded("loaded");
  Scene::SetActive(&loaded);
  ASSERT_TRUE(SceneFile::Load(store, "saved.scene.json", loaded, error)) << error;
  // Comparing the written text covers hierarchy, ids and field values in one step.
  EXPECT_EQ(SceneFile::Write(loaded), SceneFile::Write(scene));
  auto* wide2 = dynamic_cast<sample::WideTransform*>(loaded.roots()[0]->transform());
  ASSERT_NE(wide2, nullptr);
  EXPECT_EQ(loaded.roots()[0]->GetComponent<Probe>()->anyComponent.Get(), wide2);
  Scene::SetActive(nullptr);
}

// Whatever holds the temporary name (a FIFO left there would block the open, a link would send the
// text elsewhere) is replaced, never written through; a save that cannot be made says so.
TEST_F(SceneFileTest, SavingReplacesWhateverHoldsTheTemporaryName) {
  Scene scene("s");
  // "Probe" is the name of an object here, not a component type. The searches below look for it,
  // in quotes, in the saved text.
  scene.CreateObject("Probe");
  const std::filesystem::path file = dir.path() / "saved.scene.json";
  const std::filesystem::path tmp = file.string() + ".tmp";
  const std::filesystem::path elsewhere = dir.path() / "elsewhere.txt";
  WriteText(elsewhere, "untouched");
  // Opening this name for writing in the ordinary way would follow the link and change
  // elsewhere.txt, which the test reads again after the save.
  std::filesystem::create_symlink(elsewhere, tmp);
  std::string error;
  ASSERT_TRUE(SceneFile::Save(scene, file, error)) << error;
  EXPECT_EQ(ReadText(elsewhere), "untouched");
  EXPECT_NE(ReadText(file).find("\"Probe\""), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(tmp));

  // The ".tmp" name taken by a directory that cannot be removed: refused with the file's name.
  std::filesystem::create_directories(tmp / "inside");
  // The subdirectory makes the directory non-empty, and plain removal refuses such a directory, so
  // the temporary name cannot be freed.
  EXPECT_FALSE(SceneFile::Save(scene, file, error));
  EXPECT_NE(error.find(file.string()), std::string::npos) << error;
  EXPECT_NE(ReadText(file).find("\"Probe\""), std::string::npos);  // the old file stays whole
}

// A comes first in the file but refers to B, and its Awake looks for probes across the scene. If
// objects woke one by one as they were added, A would find an empty name or miss B's probe.
TEST_F(SceneFileTest, AwakeRunsAfterEveryReferenceIsWiredAndEveryRootIsInTheScene) {
  Scene scene("s");
  Scene::SetActive(&scene);
  SceneFile::AttachTo(scene, SceneFile::Parse(R"({ "objects": [
    { "id": 1, "name": "A", "components": [ { "type": "Probe", "fields": { "other": 2 } } ] },
    { "id": 2, "name": "B", "components": [ { "type": "Probe" } ] } ] })", "awake.scene.json", &store));
  auto* a = scene.roots()[0]->GetComponent<Probe>();
  EXPECT_EQ(a->awakeOther, "B");
  // Two means that B was already in the scene when A awoke; a count of one would mean A was
  // awakened too early.
  EXPECT_EQ(a->awakeProbes, 2u);
  Scene::SetActive(nullptr);
}

// Wheel's probe refers to its child Rim and to Rim's probe. Instantiate has to redirect both to
// the matching parts of the new copy, or all wheels would share the parts of the template.
TEST_F(SceneFileTest, TemplateReferencesPointIntoEachInstance) {
  std::string error;
  auto tmpl = store.Load<Template>("parts/wheel.template.json", error);
  ASSERT_TRUE(tmpl) << error;
  Scene scene("s");
  Scene::SetActive(&scene);
  SceneObject* a = scene.Instantiate(*tmpl->Root());
  SceneObject* b = scene.Instantiate(*tmpl->Root());
  auto* pa = a->GetComponent<Probe>();
  auto* pb = b->GetComponent<Probe>();
  EXPECT_EQ(pa->other.Get(), a->children()[0].get());
  EXPECT_EQ(pb->other.Get(), b->children()[0].get());
  EXPECT_EQ(pb->peer.Get(), b->children()[0]->GetComponent<Probe>());
  // Two instances of one template must not share a target.
  EXPECT_NE(pa->peer.Get(), pb->peer.Get());
  // The template itself stays outside any scene and untouched.
  EXPECT_EQ(tmpl->Root()->scene(), nullptr);
  // Making copies must not rewire the source, whose reference still leads to its own child.
  EXPECT_EQ(tmpl->Root()->GetComponent<Probe>()->other.Get(), tmpl->Root()->children()[0].get());
  Scene::SetActive(nullptr);
}

TEST_F(SceneFileTest, DataAssetsAreSharedByPathAndWriteBack) {
  std::string error;
  auto blue = store.Load<Preset>("presets/blue.asset.json", error);
  ASSERT_TRUE(blue) << error;
  // Equal pointers: the second load by the same path returns the asset that is already held
  // instead of building another.
  EXPECT_EQ(store.Load<Preset>("presets/blue.asset.json", error), blue);
  EXPECT_EQ(blue->path, "presets/blue.asset.json");
  // The asset's name comes from the file name without ".asset.json", hence the lower case; the
  // "Blue" in the file goes to displayName.
  EXPECT_EQ(blue->name, "blue");
  // The path already holds a Preset. Asking for it as a Template gives null and an error that
  // names the kind found, not a wrongly typed pointer.
  EXPECT_EQ(store.Load<Template>("presets/blue.asset.json", error), nullptr);
  EXPECT_NE(error.find("Preset"), std::string::npos) << error;
  const auto doc = DataAssetFile::ToJson(*blue);
  EXPECT_EQ(doc["fields"]["fallback"], "presets/red.asset.json");
  // Builds straight from the JSON value, with no such file on disk. The store is still needed to
  // turn the fallback path back into a reference, without which the two documents would differ.
  auto copy = DataAssetFile::Build(doc, "copy.asset.json", &store);
  EXPECT_EQ(DataAssetFile::ToJson(*copy), doc);
}

// One row of the error table. `name` serves both as part of the file name and as the GoogleTest
// case name, so it must be unique and use only letters, digits and underscores.
struct BadFile {
  const char* name;
  const char* text;
  const char* place;     // JSON pointer, or "line:column"
  const char* expected;  // part of the message
};

// Adds the table row to the ordinary fixture, so parameterised cases get the same presets, store
// and directory.
class BadSceneFiles : public SceneFileTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadSceneFiles, NameTheFileThePlaceAndTheExpectationAndLeaveTheSceneAlone) {
  const BadFile& bad = GetParam();
  Scene scene("running");
  Scene::SetActive(&scene);
  // Gives the running scene known content, so that any clearing or partial loading by the failed
  // call would show up below.
  scene.CreateObject("Existing")->AddComponent<sample::Marker>();
  // The row named "malformed", for example, becomes bad/malformed.scene.json, and the error has to
  // contain that relative path.
  const std::string file = std::string("bad/") + bad.name + ".scene.json";
  WriteText(dir.path() / file, bad.text);
  std::string error;
  EXPECT_FALSE(SceneFile::Load(store, file, scene, error));
  EXPECT_NE(error.find(file), std::string::npos) << error;
  // A substring search, so a row may give just the tail of a pointer: "/fields/count" matches the
  // full "/objects/0/components/0/fields/count".
  EXPECT_NE(error.find(bad.place), std::string::npos) << error;
  EXPECT_NE(error.find(bad.expected), std::string::npos) << error;
  // Still exactly one root: nothing from the bad file was added and the existing object was not
  // removed.
  ASSERT_EQ(scene.roots().size(), 1u);
  EXPECT_EQ(scene.roots()[0]->name, "Existing");
  Scene::SetActive(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadSceneFiles,
    ::testing::Values(
        BadFile{"malformed", "{ \"objects\": [\n  { \"id\": 1, }\n] }", "2:14", "expected"},
        BadFile{"not_object", "[1, 2]", "/", "expected an object with an \"objects\" list"},
        BadFile{"no_objects", "{}", "/", "expected an \"objects\" list"},
        BadFile{"unknown_top", R"({"objects": [], "obejcts": []})", "/obejcts", "expected a key of a scene file"},
        BadFile{"missing_id", R"({"objects": [{"name": "A"}]})", "/objects/0", "expected an \"id\""},
        BadFile{"duplicate_id", R"({"objects": [{"id": 1}, {"id": 1}]})", "/objects/1/id", "unique id"},
        BadFile{"unknown_type", R"({"objects": [{"id": 1, "components": [{"type": "Nope"}]}]})",
                "/objects/0/components/0/type", "registered component type, got \"Nope\""},
        BadFile{"unknown_field", R"({"objects": [{"id": 1, "components": [{"type": "Probe", "fields": {"speeed": 1}}]}]})",
                "/objects/0/components/0/fields/speeed", "expected a field of Probe"},
        BadFile{"wrong_kind", R"({"objects": [{"id": 1, "components": [{"type": "Probe", "fields": {"count": "3"}}]}]})",
                "/objects/0/components/0/fields/count", "expected an integer, got a string"},
        BadFile{"fraction_int", R"({"objects": [{"id": 1, "components": [{"type": "Probe", "fields": {"count": 1.5}}]}]})",
                "/fields/count", "expected a whole number"},
        BadFile{"short_vector", R"({"objects": [{"id": 1, "components": [{"type": "Probe", "fields": {"v3": [1, 2]}}]}]})",
                "/fields/v3", "expected [x, y, z]"},
        BadFile{"array_length", R"({"objects": [{"id": 1, "components": [{"type": "Probe", "fields": {"triple": [1]}}]}]})",
                "/fields/triple", "exactly 3"},
        BadFile{"bad_enum", R"({"objects": [{"id": 1, "components": [{"type": "Probe", "fields": {"mode": "Medium"}}]}]})",
                "/fields/mode", "expected a value of Mode by name (\"Off\", \"Slow\", \"Fast\"), got \"Medium\""},
        BadFile{"record_field", R"({"objects": [{"id": 1, "components": [{"type": "Probe", "fields": {"range": {"mni": 1}}}]}]})",
                "/fields/range/mni", "expected a field of Range"},
        BadFile{"dangling_id", R"({"objects": [{"id": 1, "components": [{"type": "Probe", "fields": {"other": 9}}]}]})",
                "/fields/other", "there is no id 9"},
        BadFile{"ref_wrong_class", R"({"objects": [{"id": 1, "components": [{"id": 2, "type": "Marker"},
                {"type": "Probe", "fields": {"peer": 2}}]}]})", "/fields/peer", "expected a reference to a Probe, got a Marker"},
        BadFile{"object_for_component", R"({"objects": [{"id": 1, "components": [{"type": "Probe", "fields": {"peer": 1}}]}]})",
                "/fields/peer", "id 1 is an object"},
        BadFile{"missing_asset", R"({"objects": [{"id": 1, "components": [{"type": "Probe", "fields": {"preset": "presets/none.asset.json"}}]}]})",
                "/fields/preset", "presets/none.asset.json"},
        BadFile{"asset_escapes", R"({"objects": [{"id": 1, "components": [{"type": "Probe", "fields": {"preset": "../outside.asset.json"}}]}]})",
                "/fields/preset", ".."},
        BadFile{"asset_wrong_kind", R"({"objects": [{"id": 1, "components": [{"type": "Probe", "fields": {"prefab": "presets/red.asset.json"}}]}]})",
                "/fields/prefab", "expected a reference to a Template, got a Preset"},
        BadFile{"late_parent", R"({"objects": [{"id": 1, "parent": 2}, {"id": 2}]})", "/objects/0/parent", "listed before"},
        BadFile{"self_parent", R"({"objects": [{"id": 1, "parent": 1}]})", "/objects/0/parent", "listed before"},
        BadFile{"bad_layer", R"({"objects": [{"id": 1, "layer": 40}]})", "/objects/0/layer", "0..31"},
        BadFile{"unknown_op", R"({"objects": [{"id": 1, "components": [{"id": 2, "type": "Probe", "fields": {"onClick": [{"target": 2, "operation": "Hti"}]}}]}]})",
                "/fields/onClick/0/operation", "it has no \"Hti\""},
        BadFile{"op_argument", R"({"objects": [{"id": 1, "components": [{"id": 2, "type": "Probe", "fields": {"onClick": [{"target": 2, "operation": "Add", "argument": "x"}]}}]}]})",
                "/fields/onClick/0/argument", "expected an argument of kind"},
        BadFile{"listener_key", R"({"objects": [{"id": 1, "components": [{"id": 2, "type": "Probe", "fields": {"onClick": [{"target": 2, "operation": "Hit", "arg": 1}]}}]}]})",
                "/fields/onClick/0/arg", "expected only"},
        BadFile{"transform_component", R"({"objects": [{"id": 1, "components": [{"type": "Transform"}]}]})",
                "/objects/0/components/0/type", "other than a transform"},
        BadFile{"version", R"({"version": 2, "objects": []})", "/version", "expected format version 1"},
        BadFile{"zero_id", R"({"objects": [{"id": 0}]})", "/objects/0/id", "expected an id (a positive integer), got 0"},
        BadFile{"zero_parent", R"({"objects": [{"id": 1}, {"id": 2, "parent": 0}]})", "/objects/1/parent",
                "expected an id (a positive integer), got 0"},
        BadFile{"zero_component_id", R"({"objects": [{"id": 1, "components": [{"id": 0, "type": "Marker"}]}]})",
                "/objects/0/components/0/id", "positive integer"},
        BadFile{"zero_quaternion", R"({"objects": [{"id": 1, "components": [{"type": "Probe", "fields": {"q": [0, 0, 0, 0]}}]}]})",
                "/fields/q", "expected a rotation quaternion of non-zero length"},
        BadFile{"zero_reference", R"({"objects": [{"id": 1, "components": [{"type": "Probe", "fields": {"other": 0}}]}]})",
                "/fields/other", "there is no id 0"},
        BadFile{"argument_wrong_class", R"({"objects": [{"id": 1, "components": [{"id": 2, "type": "Marker"},
                {"id": 3, "type": "Probe", "fields": {"onClick": [{"target": 3, "operation": "Choose", "argument": {"object": 2}}]}}]}]})",
                "/fields/onClick/0/argument", "expected a Preset for Probe.Choose, got a Marker"},
        BadFile{"argument_wrong_asset", R"({"objects": [{"id": 1, "components": [
                {"id": 3, "type": "Probe", "fields": {"onClick": [{"target": 3, "operation": "Choose", "argument": {"asset": "parts/wheel.template.json"}}]}}]}]})",
                "/fields/onClick/0/argument", "expected a Preset for Probe.Choose, got a Template"}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

TEST_F(SceneFileTest, TemplatesNeedOneRootAndCircularAssetsAreRefused) {
  WriteText(dir.path() / "two.template.json", R"({"objects": [{"id": 1}, {"id": 2}]})");
  // This template refers to itself, so its own load asks the store for the same path before it has
  // finished. That has to end in an error instead of endless recursion.
  WriteText(dir.path() / "loop.template.json",
            R"({"objects": [{"id": 1, "components": [{"type": "Probe", "fields": {"prefab": "loop.template.json"}}]}]})");
  std::string error;
  EXPECT_FALSE(store.Load<Template>("two.template.json", error));
  EXPECT_NE(error.find("exactly one root object"), std::string::npos) << error;
  EXPECT_FALSE(store.Load<Template>("loop.template.json", error));
  EXPECT_NE(error.find("circular"), std::string::npos) << error;
  // Failed loads leave nothing in the cache, not even the half-built template of the circular
  // case.
  EXPECT_EQ(store.CachedCount(), 0u);
}

// A component whose template reference may fail to load without failing the scene.
class Showcase : public Component {
 public:
  // Both fields have the same type and differ only in how they are registered below: a failed load
  // leaves `exhibit` empty, but makes a file that uses `required` fail as a whole.
  Ref<Template> exhibit;
  Ref<Template> required;
};

// Optional() applies to the field registered just before it, so it covers `exhibit` and not
// `required`. Moving it along the chain would change which field may fail.
TEST_F(SceneFileTest, OptionalAssetReferencesFailAloneWithTheirPlace) {
  if (!TypeRegistry::Get().Find<Showcase>())
    Register<Showcase>("Showcase")
        .Base<Component>()
        .Field("exhibit", &Showcase::exhibit)
        .Optional()
        .Field("required", &Showcase::required);
  // The text stops in the middle of an object, so this file exists but cannot be parsed.
  WriteText(dir.path() / "broken.template.json", R"({"objects": [ {"id": 1, )");
  struct Case {
    const char* exhibit;
    const char* expected;
  };
  // Four ways to fail: a missing file, a malformed one, an asset of the wrong kind, and a path
  // that leads out of the store's directory.
  for (const Case& c : {Case{"gone.template.json", "gone.template.json"}, Case{"broken.template.json", "broken.template.json"},
                        Case{"presets/red.asset.json", "expected"}, Case{"../outside.template.json", "outside"}}) {
    // The log builds up over the loop; without this an error from an earlier case could satisfy
    // the checks of a later one.
    log.Clear();
    std::string text = std::string(R"({"objects": [{"id": 1, "components": [{"type": "Showcase", "fields": {"exhibit": ")") +
                       c.exhibit + R"("}}]}]})";
    Scene scene;
    SceneFile::AttachTo(scene, SceneFile::Parse(text, "hall.scene.json", &store));
    auto* showcase = scene.FindObjectOfType<Showcase>();
    ASSERT_NE(showcase, nullptr) << c.exhibit;
    // The component itself has loaded; just the reference is empty.
    EXPECT_FALSE(showcase->exhibit) << c.exhibit;
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.expected)) << c.exhibit;
    // The error is placed in the scene that holds the reference, so an author can find the field
    // and not only the broken asset.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "/objects/0/components/0/fields/exhibit")) << c.exhibit;
  }
  // The same path in a field that is not optional fails the whole file.
  EXPECT_THROW(SceneFile::Parse(R"({"objects": [{"id": 1, "components": [{"type": "Showcase",
                                  "fields": {"required": "gone.template.json"}}]}]})",
                                "hall.scene.json", &store),
               LoadError);
}


TEST_F(SceneFileTest, BadDataAssetsAreErrorsToo) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {R"({"type": "Probe"})", "/type: expected a registered asset type, got \"Probe\""},
      {R"({"type": "Preset", "fields": {"tint": [1]}})", "/fields/tint: expected a colour"},
      {R"({"type": "Preset", "fields": {"nmae": "x"}})", "/fields/nmae: expected a field of Preset"},
      {R"({"type": "Preset", "extra": 1})", "/extra: expected only"},
  };
  for (auto& c : cases) {
    // Every case reuses one file name, which works because a failed load is not cached; otherwise
    // later cases would get the first one's result.
    WriteText(dir.path() / "bad.asset.json", c.text);
    std::string error;
    EXPECT_FALSE(store.Load<Preset>("bad.asset.json", error));
    EXPECT_NE(error.find("bad.asset.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

// The example in docs/scene-format.md loads as documented.
TEST_F(SceneFileTest, DocumentedExampleLoads) {
  // Reads the document from the source tree through a directory macro set by the build, so a
  // change to the example there is tested here without copying it.
  const std::string doc = ReadText(std::filesystem::path(SHOWROOM_TEST_DIR) / "../../../docs/scene-format.md");
  const auto start = doc.find("```jsonc\n");
  ASSERT_NE(start, std::string::npos);
  // 9 is the length of the opening fence: three backticks, "jsonc" and a newline. Searching from
  // past it keeps the opening fence from being taken for the closing one.
  const auto end = doc.find("```", start + 9);
  const std::string example = doc.substr(start + 9, end - start - 9);
  Scene scene("doc");
  Scene::SetActive(&scene);
  // The example's preset path resolves against the fixture's files, so the document and the
  // presets written in SetUp have to agree.
  SceneFile::AttachTo(scene, SceneFile::Parse(example, "example.scene.json", &store));
  SceneObject* car = scene.Find("Car");
  ASSERT_NE(car, nullptr);
  auto* probe = car->GetComponent<Probe>();
  ASSERT_NE(probe, nullptr);
  ASSERT_NE(car->transform()->Find("Door"), nullptr);
  EXPECT_EQ(probe->other.Get(), car->transform()->Find("Door")->gameObject());
  EXPECT_FALSE(probe->other->activeSelf());
  EXPECT_EQ(probe->preset->displayName, "Red");
  EXPECT_EQ(probe->onClick.GetPersistentEventCount(), 1u);
  Scene::SetActive(nullptr);
}

// An operation with an int and a string form, a list that presses itself, and a shelf of presets.
class Switchboard : public Component {
 public:
  // Records calls in the order they happen, with the form of Go that ran, so tests can check both
  // order and overload.
  std::vector<std::string> got;
  VoidEvent onPress;
  std::vector<Ref<Preset>> presets;
  // A fixed-size counterpart to `presets`: a list can drop a broken entry and get shorter, but
  // this cannot.
  std::array<Ref<Preset>, 2> pair;
  void Go(int n) { got.push_back("int " + std::to_string(n)); }
  void Go(std::string s) { got.push_back("string " + s); }
  // The entry is recorded before the event fires, so a list wired back to Press adds one entry per
  // level of nesting.
  void Press() {
    got.push_back("press");
    onPress.Invoke();
  }
};

void RegisterSwitchboard() {
  if (TypeRegistry::Get().Find<Switchboard>()) return;
  // Go is registered twice under one name. The casts are needed because &Switchboard::Go alone
  // does not say which overload is meant.
  Register<Switchboard>("Switchboard")
      .Base<Component>()
      .Field("onPress", &Switchboard::onPress)
      .Field("presets", &Switchboard::presets)
      .Field("pair", &Switchboard::pair)
      .Method("Go", static_cast<void (Switchboard::*)(int)>(&Switchboard::Go))
      .Method("Go", static_cast<void (Switchboard::*)(std::string)>(&Switchboard::Go))
      .Method("Press", &Switchboard::Press);
}

TEST_F(SceneFileTest, AnOverloadedOperationIsChosenByTheListenersArgumentKind) {
  RegisterSwitchboard();
  Scene scene;
  SceneFile::AttachTo(scene, SceneFile::Parse(R"({"objects": [{"id": 1, "components": [
      {"id": 2, "type": "Switchboard"},
      {"id": 3, "type": "Probe", "fields": {
        "onClick": [{"target": 2, "operation": "Go", "argument": 4}, {"target": 2, "operation": "Go", "argument": "four"}],
        "onCount": [{"target": 2, "operation": "Go"}],
        "onText": [{"target": 2, "operation": "Go"}] }}]}]})",
                                              "board.scene.json", &store));
  auto* board = scene.FindObjectOfType<Switchboard>();
  auto* probe = scene.FindObjectOfType<Probe>();
  ASSERT_TRUE(board && probe);
  // The listeners on onClick carry their own arguments, and 4 picks the int form while "four"
  // picks the string form. Those on the other two events have none, so the kind of value the event
  // passes decides.
  probe->onClick.Invoke();
  probe->onCount.Invoke(9);
  probe->onText.Invoke("nine");
  EXPECT_EQ(board->got, (std::vector<std::string>{"int 4", "string four", "int 9", "string nine"}));
  EXPECT_TRUE(log.Entries().empty());
  // Written back by name alone, it chooses the same way.
  const json saved = SceneFile::ToJson(scene);
  // Index 1 is the Probe, because the saved component list leaves out the transform. The second
  // listener is the one with the string argument, and its operation is still plain "Go" with no
  // mark of the overload.
  EXPECT_EQ(saved["objects"][0]["components"][1]["fields"]["onClick"][1]["operation"], "Go");

  // A kind no form takes is a load error that lists the forms.
  try {
    SceneFile::Parse(R"({"objects": [{"id": 1, "components": [{"id": 2, "type": "Switchboard"},
        {"type": "Probe", "fields": {"onClick": [{"target": 2, "operation": "Go", "argument": true}]}}]}]})",
                     "board.scene.json", &store);
    ADD_FAILURE() << "a bool argument loaded";
  } catch (const LoadError& e) {
    // The place is the argument, not the operation: the name "Go" is known, but neither of its
    // forms accepts a bool.
    EXPECT_EQ(e.pointer(), "/objects/0/components/1/fields/onClick/0/argument");
    EXPECT_NE(std::string(e.what()).find("int or string"), std::string::npos) << e.what();
  }
}

// A listener without a target loads (it is how one whose target went reads) but says so.
TEST_F(SceneFileTest, AListenerWithoutATargetIsAWarningWithItsPlace) {
  Scene scene;
  SceneFile::AttachTo(scene, SceneFile::Parse(R"({"objects": [{"id": 1, "components": [
      {"type": "Probe", "fields": {"onClick": [{"target": null, "operation": "Hit"}]}}]}]})",
                                              "lost.scene.json", &store));
  auto* probe = scene.FindObjectOfType<Probe>();
  ASSERT_NE(probe, nullptr);
  // The listener is kept in the list instead of being dropped on load.
  EXPECT_EQ(probe->onClick.GetPersistentEventCount(), 1u);
  const auto warnings = log.Lines(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("lost.scene.json: at /objects/0/components/0/fields/onClick/0/target"), std::string::npos)
      << warnings[0];
  // Invoking a listener without a target must do nothing; in particular it must not fall back to
  // the probe that owns the event.
  probe->onClick.Invoke();
  EXPECT_EQ(probe->hits, 0);
}

TEST_F(SceneFileTest, AListWiredToPressItselfIsRefusedByNameAtTheDepthLimit) {
  RegisterSwitchboard();
  Scene scene;
  SceneFile::AttachTo(scene, SceneFile::Parse(R"({"objects": [{"id": 1, "name": "Echo", "components": [
      {"id": 2, "type": "Switchboard", "fields": {"onPress": [{"target": 2, "operation": "Press"}]}}]}]})",
                                              "echo.scene.json", &store));
  auto* board = scene.FindObjectOfType<Switchboard>();
  ASSERT_NE(board, nullptr);
  // Press fires onPress, whose listener calls Press on the same component, and so on until the
  // nesting limit stops it.
  board->Press();
  // The direct call adds one entry outside any Invoke, and each permitted Invoke adds at most one
  // more. With a limit of 3 that would be up to 4 entries.
  EXPECT_LE(board->got.size(), size_t(EventListBase::MAX_NESTED_INVOKES + 1));
  // One error for the whole chain, not one for each level as the calls return.
  ASSERT_EQ(log.Lines(LogLevel::Error).size(), 1u);
  // The list by its class and field, and where its listeners lead.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Switchboard.onPress")) << log.Lines(LogLevel::Error)[0];
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Echo (Switchboard).Press")) << log.Lines(LogLevel::Error)[0];
  // A copy's listeners lead into the copy, and the line says so.
  SceneObject* copy = scene.Instantiate(*board->gameObject());
  // Renamed before the press, because the error is expected to show the name the target has at
  // that time.
  copy->name = "Copy";
  log.Clear();
  copy->GetComponent<Switchboard>()->Press();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Switchboard.onPress")) << ::testing::PrintToString(log.Lines());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Copy (Switchboard).Press")) << ::testing::PrintToString(log.Lines());
}

TEST_F(SceneFileTest, ABrokenAssetInAListOfReferencesIsLeftOutWithItsPlace) {
  RegisterSwitchboard();
  // The key is misspelt on purpose: the JSON is valid, but Preset has no such field.
  WriteText(dir.path() / "presets/typo.asset.json", R"({ "type": "Preset", "fields": { "dispalyName": "Typo" } })");
  WriteText(dir.path() / "presets/cut.asset.json", R"({ "type": "Preset", )");
  WriteText(dir.path() / "shelf.template.json", R"({"objects": [{"id": 1, "components": [{"type": "Switchboard", "fields": {
      "presets": ["presets/red.asset.json", "presets/typo.asset.json", "presets/gone.asset.json",
                  "presets/cut.asset.json", "presets/blue.asset.json"] }}]}]})");
  std::string error;
  auto shelf = store.Load<Template>("shelf.template.json", error);
  ASSERT_TRUE(shelf) << error;
  auto* board = shelf->Root()->GetComponent<Switchboard>();
  // Three of the five entries fail and are removed, not left as empty references, so blue moves
  // from index 4 in the file to index 1 here.
  ASSERT_EQ(board->presets.size(), 2u);
  EXPECT_EQ(board->presets[0]->displayName, "Red");
  EXPECT_EQ(board->presets[1]->displayName, "Blue");
  const auto errors = log.Lines(LogLevel::Error);
  ASSERT_EQ(errors.size(), 3u) << ::testing::PrintToString(errors);
  struct Expect {
    const char* place;
    const char* cause;
  } expected[] = {{"/fields/presets/1", "presets/typo.asset.json: at /fields/dispalyName: expected a field of Preset"},
                  {"/fields/presets/2", "presets/gone.asset.json"},
                  {"/fields/presets/3", "presets/cut.asset.json:1:"}};
  // Errors come in file order, and each names the template, the entry and the cause. The index is
  // the one in the file (1, 2, 3), which an author can look up, not a position in the shortened
  // list.
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NE(errors[i].find("shelf.template.json"), std::string::npos) << errors[i];
    EXPECT_NE(errors[i].find(expected[i].place), std::string::npos) << errors[i];
    EXPECT_NE(errors[i].find(expected[i].cause), std::string::npos) << errors[i];
  }

  // Still a failure of the file itself: a list element of the wrong kind, a slot of a fixed-size
  // list, a broken single reference, a broken template.
  for (const char* fields : {R"("presets": ["parts/wheel.template.json"])",
                             R"("pair": ["presets/red.asset.json", "presets/typo.asset.json"])"}) {
    // The first text puts a Template into a list of presets, which is a mistake in this file and
    // not a broken asset. The second breaks one slot of the fixed pair, where leaving it out would
    // shift or empty a slot.
    WriteText(dir.path() / "bad-shelf.template.json",
              std::string(R"({"objects": [{"id": 1, "components": [{"type": "Switchboard", "fields": {)") + fields + "}}]}]}");
    EXPECT_FALSE(store.Load<Template>("bad-shelf.template.json", error)) << fields;
    EXPECT_NE(error.find("bad-shelf.template.json"), std::string::npos) << error;
  }
  EXPECT_THROW(SceneFile::Parse(R"({"objects": [{"id": 1, "components": [{"type": "Probe", "fields": {"preset": "presets/typo.asset.json"}}]}]})",
                                "single.scene.json", &store),
               LoadError);
}

// A parent chain as a file: refused past the documented depth with the place of the first
// object too deep; at the limit it loads and saves.
std::string Chain(int length) {
  // Object 1 is the root and each later object hangs from the one before it: Chain(3) lists ids 1,
  // 2 and 3, with 2 under 1 and 3 under 2, which makes three levels.
  std::string text = R"({"objects": [{"id": 1})";
  for (int i = 2; i <= length; ++i) text += ",{\"id\":" + std::to_string(i) + ",\"parent\":" + std::to_string(i - 1) + "}";
  return text + "]}";
}

TEST_F(SceneFileTest, HierarchiesDeeperThanTheLimitAreRefusedAtTheirPlace) {
  // Both lengths must fail at the same object, since the refusal comes at the first one that is
  // too deep, however much follows it.
  for (int length : {100000, SceneFile::MAX_DEPTH + 1}) {
    try {
      SceneFile::Parse(Chain(length), "deep.scene.json", &store);
      ADD_FAILURE() << length << " levels loaded";
    } catch (const LoadError& e) {
      // Indices start at 0 and ids at 1, so the object at index MAX_DEPTH is the first one past
      // the limit. With a limit of 3 that would be /objects/3, whose id is 4.
      EXPECT_EQ(e.pointer(), "/objects/" + std::to_string(SceneFile::MAX_DEPTH) + "/parent");
      EXPECT_NE(e.message().find(std::to_string(SceneFile::MAX_DEPTH) + " levels"), std::string::npos) << e.what();
    }
  }
  Scene scene;
  SceneFile::AttachTo(scene, SceneFile::Parse(Chain(SceneFile::MAX_DEPTH), "deep.scene.json", &store));
  // The limit is inclusive: a chain of exactly MAX_DEPTH levels loads with no object lost.
  EXPECT_EQ(scene.ObjectCount(), size_t(SceneFile::MAX_DEPTH));
  const json saved = SceneFile::ToJson(scene);
  EXPECT_EQ(saved["objects"].size(), size_t(SceneFile::MAX_DEPTH));
  // The last object is at index MAX_DEPTH - 1, so its parent is at MAX_DEPTH - 2. The test
  // compares the two saved entries, so it holds whatever ids the writer gives out.
  EXPECT_EQ(saved["objects"].back()["parent"], saved["objects"][SceneFile::MAX_DEPTH - 2]["id"]);
}

}  // namespace
}  // namespace showroom
