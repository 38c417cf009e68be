/*
 * Tests how animator controllers are read from JSON. Bad content must raise a LoadError carrying
 * the file, a JSON pointer and a reason; good content must give parameters, layers and states with
 * their defaults. Two tests hand text to the fixture's Controller helper, where errors arrive as
 * exceptions. The other two go through an AssetStore with the animation loaders registered, where
 * a failed load gives a null pointer and an error string.
 */
#include <filesystem>
#include <fstream>

#include "AnimFixture.h"
#include "engine/io/AssetStore.h"
#include "engine/io/LoadError.h"
#include "engine/render/RenderLoaders.h"

namespace showroom::test {
namespace {

// Adds nothing to the fixture; the separate class gives these tests their own suite name.
class AnimatorControllerTest : public AnimTest {};

// The pointer must match exactly, while the message needs only to contain the given part, so the
// rest of its wording can change freely. Indices in pointers count from zero: "/parameters/1/name"
// is the name of the second parameter.
struct BadCase {
  const char* text;
  const char* pointer;
  const char* message;  // a part of it
};

TEST_F(AnimatorControllerTest, BadFilesAreRefusedWithTheFileAndThePlace) {
  // The pointer leads to the smallest place at fault. A localPosition curve with two times needs 2
  // x 3 = 6 values, so three values are refused at "values" as a whole, whereas times [1, 0] are
  // refused at "times/1", the entry that goes back. A transition with neither conditions nor an
  // exit time is refused as a whole, since no single member of it is wrong.
  const BadCase cases[] = {
      {R"({ "layer": [] })", "/layer", "expected one of"},
      {R"({ "parameters": [ { "name": "A", "type": "boolean" } ] })", "/parameters/0/type", "\"boolean\""},
      {R"({ "parameters": [ { "name": "A", "type": "bool" }, { "name": "A", "type": "int" } ] })", "/parameters/1/name",
       "not used before"},
      {R"({ "parameters": [ { "name": "T", "type": "trigger", "default": true } ] })", "/parameters/0/default", "no default"},
      {R"({ "clips": { "C": { "curves": [ { "path": "", "property": "localPosition", "times": [0, 1], "values": [0, 0, 0] } ] } } })",
       "/clips/C/curves/0/values", "expected 6 values"},
      {R"({ "clips": { "C": { "curves": [ { "property": "localPosition", "times": [1, 0], "values": [0,0,0, 0,0,0] } ] } } })",
       "/clips/C/curves/0/times/1", "do not decrease"},
      {R"({ "clips": { "C": { "curves": [ { "component": "CanvasGroup", "field": "alpa", "times": [0], "values": [1] } ] } } })",
       "/clips/C/curves/0/field", "\"alpa\""},
      {R"({ "clips": { "C": { "curves": [ { "component": "Nothing", "field": "x", "times": [0], "values": [1] } ] } } })",
       "/clips/C/curves/0/component", "registered component type"},
      {R"({ "clips": { "C": { "curves": [ { "component": "Image", "field": "color.q", "times": [0], "values": [1] } ] } } })",
       "/clips/C/curves/0/field", "\".q\""},
      {R"({ "clips": { "C": { "curves": [ { "property": "localPosition", "interpolation": "smooth", "times": [0], "values": [0,0,0] } ] } } })",
       "/clips/C/curves/0/interpolation", "\"smooth\""},
      {R"({ "layers": [ { "name": "Base", "states": [] } ] })", "/layers/0/states", "at least one state"},
      {R"({ "layers": [ { "name": "Base", "states": [ { "name": "A", "clip": "Missing" } ] } ] })", "/layers/0/states/0/clip",
       "\"Missing\""},
      {R"({ "layers": [ { "name": "Base", "states": [ { "name": "A", "transitions": [ { "to": "B", "exitTime": 1 } ] } ] } ] })",
       "/layers/0/states/0/transitions/0/to", "\"B\""},
      {R"({ "layers": [ { "name": "Base", "states": [ { "name": "A", "transitions": [ { "to": "A" } ] } ] } ] })",
       "/layers/0/states/0/transitions/0", "conditions or an exit time"},
      {R"({ "parameters": [ { "name": "F", "type": "float" } ],
            "layers": [ { "name": "Base", "states": [ { "name": "A", "transitions": [
              { "to": "A", "conditions": [ { "parameter": "F", "mode": "if" } ] } ] } ] } ] })",
       "/layers/0/states/0/transitions/0/conditions/0/mode", "numeric mode"},
      {R"({ "parameters": [ { "name": "F", "type": "float" } ],
            "layers": [ { "name": "Base", "states": [ { "name": "A", "transitions": [
              { "to": "A", "conditions": [ { "parameter": "F", "mode": "greater" } ] } ] } ] } ] })",
       "/layers/0/states/0/transitions/0/conditions/0/threshold", "expected a threshold"},
      {R"({ "layers": [ { "name": "Base", "states": [ { "name": "A", "transitions": [
              { "to": "A", "conditions": [ { "parameter": "Nope", "mode": "if" } ] } ] } ] } ] })",
       "/layers/0/states/0/transitions/0/conditions/0/parameter", "\"Nope\""},
      {R"({ "layers": [ { "name": "Base", "weight": 2, "states": [ { "name": "A" } ] } ] })", "/layers/0/weight", "from 0 to 1"},
      {R"({ "layers": [ { "name": "Base", "defaultState": "Z", "states": [ { "name": "A" } ] } ] })", "/layers/0/defaultState",
       "\"Z\""},
      {R"({ "clips": { "W": { "model": "nowhere.glb", "animation": "Sweep" } } })", "/clips/W/model", "nowhere.glb"},
  };
  for (const BadCase& bad : cases) {
    SCOPED_TRACE(bad.text);
    try {
      Controller(bad.text);
      // Reached only when nothing was thrown. Without it, a bad file that loads would pass
      // unnoticed.
      ADD_FAILURE() << "loaded";
    } catch (const LoadError& e) {
      // Only LoadError is caught, so an exception of another type fails the test instead of
      // counting as a refusal.
      EXPECT_EQ(e.file(), "test.controller.json");
      EXPECT_EQ(e.pointer(), bad.pointer);
      EXPECT_NE(e.message().find(bad.message), std::string::npos) << e.message();
    }
  }
}

TEST_F(AnimatorControllerTest, TheStoreLoadsControllerFilesAndReportsMalformedOnesWithLineAndColumn) {
  // The process id keeps parallel runs apart. The "ui" folder below it makes the test use paths
  // with a directory in them, relative to the store's root.
  const auto root = std::filesystem::temp_directory_path() / ("anim-store-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "ui");
  // The first line is a comment, which plain JSON does not allow, so this load also shows that
  // controller files may carry comments.
  std::ofstream(root / "ui" / "menu.controller.json") << R"(// the menu
{ "parameters": [ { "name": "HideActive", "type": "trigger" } ],
  "layers": [ { "name": "Base", "states": [ { "name": "Shown" } ] } ] })";
  // The value after "name": is missing on the second line of the text, which is why the error is
  // searched for "2:" further down.
  std::ofstream(root / "ui" / "broken.controller.json") << "{ \"layers\": [\n  { \"name\": } ] }";
  AssetStore store(root);
  RegisterAnimLoaders(store);
  std::string error;
  auto menu = store.Load<AnimatorController>("ui/menu.controller.json", error);
  ASSERT_TRUE(menu) << error;
  // The name comes from the file name without its full ".controller.json" ending, as the file
  // itself gives none.
  EXPECT_EQ(menu->name, "menu");
  // FindParameter returns an index into parameters, and this first entry is the one whose type is
  // read next.
  EXPECT_EQ(menu->FindParameter("HideActive"), 0);
  EXPECT_EQ(menu->parameters[0].type, AnimatorController::ParameterType::Trigger);
  // Malformed text comes back from the store as null with the error filled in; the parser's
  // exception does not reach the caller.
  EXPECT_FALSE(store.Load<AnimatorController>("ui/broken.controller.json", error));
  EXPECT_NE(error.find("ui/broken.controller.json"), std::string::npos) << error;
  EXPECT_NE(error.find("2:"), std::string::npos) << "the line of the fault: " << error;
  std::filesystem::remove_all(root);
}

TEST_F(AnimatorControllerTest, DefaultsOfParametersLayersAndStates) {
  // "Second" is named as the default although "First" comes first in the list, so taking the first
  // state would fail the test. "Base" gives no weight and must read 1, while "Top" gives 0, which
  // must be kept and not taken for a missing value.
  auto c = Controller(R"({
    "parameters": [ { "name": "B", "type": "bool", "default": true }, { "name": "F", "type": "float", "default": 0.5 },
                    { "name": "I", "type": "int", "default": 3 }, { "name": "T", "type": "trigger" } ],
    "layers": [ { "name": "Base", "defaultState": "Second", "states": [ { "name": "First" }, { "name": "Second" } ] },
                { "name": "Top", "weight": 0, "states": [ { "name": "Only" } ] } ] })");
  // No frame is stepped before the checks, so defaults and the starting state must be readable as
  // soon as the controller is assigned.
  Animator* a = AnimatorOn(h.scene().CreateObject("Any"), c);
  EXPECT_TRUE(a->GetBool("B"));
  EXPECT_FLOAT_EQ(a->GetFloat("F"), 0.5f);
  EXPECT_EQ(a->GetInteger("I"), 3);
  // A trigger can be read through GetBool and is false until it is set. The log check at the end
  // shows that reading it this way gives no warning.
  EXPECT_FALSE(a->GetBool("T"));
  EXPECT_TRUE(a->IsInState(0, "Second"));
  EXPECT_FLOAT_EQ(a->GetLayerWeight(0), 1.f);
  EXPECT_FLOAT_EQ(a->GetLayerWeight(1), 0.f);
  EXPECT_TRUE(h.log().Lines(LogLevel::Warning).empty());
}

// The controllers of the shipped data load, with the models their clips name.
TEST_F(AnimatorControllerTest, EveryControllerFileOfTheDataLoads) {
  AssetStore store(SHOWROOM_DATA_DIR);
  // Render loaders are registered beside the animation ones because a clip can name a model file,
  // which the same store then has to load.
  RegisterRenderLoaders(store);
  RegisterAnimLoaders(store);
  int found = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(SHOWROOM_DATA_DIR)) {
    const std::string name = e.path().filename().string();
    // The walk also yields directories and other assets, so only regular files with the controller
    // ending are counted.
    if (!e.is_regular_file() || !name.ends_with(AnimatorController::EXTENSION)) continue;
    ++found;
    // Store paths are relative to the root and use forward slashes; generic_string gives those on
    // any platform.
    const std::string path = std::filesystem::relative(e.path(), SHOWROOM_DATA_DIR).generic_string();
    std::string error;
    auto c = store.Load<AnimatorController>(path, error);
    // EXPECT rather than ASSERT lets the walk go on, so one run reports every file that fails. The
    // check of the layers then needs its own guard against null.
    EXPECT_TRUE(c) << error;
    if (c) {
      EXPECT_FALSE(c->layers.empty()) << path;
    }
  }
  // Without a minimum count, a wrong or empty data directory would pass, as the loop would have
  // nothing to check.
  EXPECT_GE(found, 1) << "the test car has a controller";
}

}  // namespace
}  // namespace showroom::test
