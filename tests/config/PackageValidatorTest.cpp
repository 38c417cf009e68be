/*
 * Checks the package validator by damaging a throwaway copy of the test car's package and
 * comparing the report with the exact file, place and wording expected. The rows from
 * BrokenPackages each drive one run of the parameterised test: a fresh fixture, one break, one
 * call of ValidateIn, then checks on the lines, the error count and the exit code. Those counts
 * mean something only because an untouched copy reports nothing, which a separate test pins down.
 * The remaining tests cover the shipped cars, where the regions come from, several problems at
 * once, fields of the wrong kind and targets that are no package.
 */
#include "config/PackageValidator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "app/RegisterSystemTypes.h"
#include "engine/anim/RegisterAnimTypes.h"
#include "engine/audio/AudioLoaders.h"
#include "engine/core/Log.h"
#include "engine/io/AssetStore.h"
#include "engine/io/JsonText.h"
#include "engine/render/RenderLoaders.h"
#include "tests/config/PackageFixture.h"

namespace showroom {
namespace {

using nlohmann::json;

// Relative to the asset root, so the same string serves to edit the file in a fixture and to match
// the file name in a report line.
const std::string TEMPLATE = "cars/testcar/testcar.template.json";
// Entry i of this preset's partsMaterialsArray holds the panel materials for exterior colour i.
// The test car has four colours, so the valid indexes are 0 to 3.
const std::string PANEL = "presets/testcar/panel_colour.asset.json";
// The CarObject component of the test car's template.
const std::string CAR = "objects[0].components[2].fields.";
// The driver door's light-map controller.
const std::string DOOR_LM = "objects[5].components[3].fields.";

// The report as the text Print writes, used both to search for lines and as the message of a
// failed check.
std::string Lines(const PackageReport& report) {
  std::ostringstream out;
  report.Print(out);
  return out.str();
}

// Runs one validation with a store of its own, so nothing loaded from one root can turn up in a
// run on another. The types and the three sets of loaders are registered before Validate, which
// loads the template, presets, materials, textures and model through them. The target may be a
// path relative to the root or an absolute one, and either a template file or its folder.
PackageReport ValidateIn(const std::filesystem::path& root, const std::string& target, const std::vector<std::string>* regions = nullptr) {
  RegisterSystemTypes();
  AssetStore store(root);
  RegisterRenderLoaders(store);
  RegisterAudioLoaders(store);
  RegisterAnimLoaders(store);
  PackageValidator validator(store);
  // With null the validator is left to read the regions from the root's main scene. A given list
  // takes the scene's place.
  if (regions) validator.SetRegions(*regions);
  LogCapture quiet;
  return validator.Validate(target);
}

// One broken thing and the line it must give.
struct BrokenPackage {
  // Doubles as the test's name and as part of the fixture's folder name, so it must be unique and
  // hold only letters, digits and underscores, which GoogleTest demands of parameter names.
  const char* name;
  // Runs before the validation. The fixture is const here, yet its files can be edited, because
  // its writing methods change the disk and not the object.
  std::function<void(const PackageFixture&)> breakIt;
  // True for a problem that makes the exit code 3, false for a warning, which leaves it at 0.
  bool error;
  std::string file;
  // Empty when the line names a file only; the test then drops the separator as well.
  std::string place;
  // Only the beginning of the message: the line may go on after it, so long lists and system error
  // texts need not be spelled out.
  std::string wording;
  // Lines that follow from it (a preset that no longer loads because of its material).
  std::vector<std::string> also = {};
};

// Overwrites the whole list. Regions are separated by semicolons and an empty piece counts as a
// region of its own, so "EU;US;World;" holds a fourth, empty id.
void SetRegions(const PackageFixture& f, const std::string& preset, const std::string& regions) {
  f.Edit(preset, [&](json& d) { d["fields"]["availableRegions"] = regions; });
}

// The follow-up error when a preset's first material fails to load. The index is the preset's
// position in configurationPresets: 0 for exterior_red and 1 for exterior_blue. A row that breaks
// such a material lists this line in `also`, otherwise its error count comes out one too low.
std::string PresetLeftOut(size_t index, const std::string& preset) {
  return "error: " + TEMPLATE + ": " + CAR + "configurationPresets[" + std::to_string(index) + "]: preset \"" + preset +
         "\" does not load, the car leaves it out: " + preset + ": at /fields/partsMaterials/0: cannot load asset";
}

// GoogleTest finds this by argument-dependent lookup and prints the row's name in failures.
// Without it the struct would be shown as raw bytes.
void PrintTo(const BrokenPackage& row, std::ostream* os) { *os << row.name; }

// Each row must cause exactly one problem besides the lines in its `also`, because the test
// compares the total number of errors. A new row whose break has further effects has to list them
// there. The last rows are warnings and expect no error at all.
std::vector<BrokenPackage> BrokenPackages() {
  return {
      {"ExteriorColourWithoutPanelList",
       [](const PackageFixture& f) { f.Edit(PANEL, [](json& d) { d["fields"]["partsMaterialsArray"].erase(3); }); }, true, PANEL,
       "partsMaterialsArray",
       "3 material list(s), none for exterior colour 3 \"exterior_yellow\" (" + CAR + "configurationPresets[3]); with it the panel keeps its old materials"},
      {"PanelListForNoColour",
       [](const PackageFixture& f) {
         // The array already has lists 0 to 3, so the new one lands at index 4, for which there is
         // no colour.
         f.Edit(PANEL, [](json& d) { d["fields"]["partsMaterialsArray"].push_back({{"mList", {"materials/testcar/panel_red.asset.json"}}}); });
       },
       true, PANEL, "partsMaterialsArray[4]", "list for exterior colour 4, but the car offers 4 exterior colour(s)"},
      {"PanelListLongerThanTheGroups",
       [](const PackageFixture& f) {
         // List 1 grows from one material to two, while the panel's configuration group has a
         // single material group to receive them.
         f.Edit(PANEL, [](json& d) { d["fields"]["partsMaterialsArray"][1]["mList"].push_back("materials/testcar/panel_red.asset.json"); });
       },
       true, PANEL, "partsMaterialsArray[1].mList", "2 material(s), but configurationGroups[2] (PANEL_COLOR) has 1 material group(s)"},
      {"PanelListEmpty",
       [](const PackageFixture& f) { f.Edit(PANEL, [](json& d) { d["fields"]["partsMaterialsArray"][2]["mList"] = json::array(); }); }, true,
       PANEL, "partsMaterialsArray[2].mList", "0 material(s), but configurationGroups[2] (PANEL_COLOR) has 1 material group(s)"},
      {"RegionNoButtonOffers",
       [](const PackageFixture& f) { SetRegions(f, "presets/testcar/exterior_green.asset.json", "EU;JP"); },
       true, "presets/testcar/exterior_green.asset.json", "availableRegions",
       "region \"JP\" is offered by no region button (they offer \"EU\", \"US\", \"World\")"},
      {"RegionsAreCaseSensitive",
       [](const PackageFixture& f) { SetRegions(f, "presets/testcar/interior_beige.asset.json", "eu"); },
       true, "presets/testcar/interior_beige.asset.json", "availableRegions", "region \"eu\" is offered by no region button"},
      {"DependencyNamesNoPreset",
       [](const PackageFixture& f) {
         // One valid id is kept beside the misspelled one, which shows that the ids are checked
         // one by one: only "sprot" is reported.
         f.Replace("presets/testcar/interior_red.asset.json", "\"partDependencies\": \"sport\"", "\"partDependencies\": \"classic;sprot\"");
       },
       true, "presets/testcar/interior_red.asset.json", "partDependencies",
       "\"sprot\" names no part id of the car's presets; the dependency can never be met through it"},
      {"DefaultNotAmongThePresets",
       [](const PackageFixture& f) {
         // The copy loads and even carries the part id of interior_black, yet it is still
         // reported. Defaults are therefore matched by their file and not by part id.
         f.Write("presets/testcar/interior_grey.asset.json", f.Read("presets/testcar/interior_black.asset.json"));
         // The closing bracket and the indentation belong to the search text, so it matches only
         // where these two paths end a list, as they do in the defaults. It depends on the
         // template's exact layout: after reformatting, Replace finds nothing and the row fails.
         f.Replace(TEMPLATE, "\"presets/testcar/panel_colour.asset.json\",\n              \"presets/testcar/interior_black.asset.json\"\n            ]",
                   "\"presets/testcar/panel_colour.asset.json\",\n              \"presets/testcar/interior_grey.asset.json\"\n            ]");
       },
       true, TEMPLATE, CAR + "defaultConfigurationPresets[3]",
       "\"presets/testcar/interior_grey.asset.json\" is not among configurationPresets; the car does not apply it"},
      {"DefaultNotOfferedInARegion",
       [](const PackageFixture& f) { SetRegions(f, "presets/testcar/exterior_red.asset.json", "EU"); },
       true, TEMPLATE, CAR + "defaultConfigurationPresets[0]",
       "default \"exterior_red\" is not offered in region(s) \"US\", \"World\" (availableRegions \"EU\")"},
      {"PanelDefaultBeforeAnyColour",
       [](const PackageFixture& f) {
         // The defaults start with exterior_red at 0 and have panel_colour at 2. Swapping them
         // puts the panel first, when no colour has been chosen yet that could select one of its
         // material lists.
         f.Edit(TEMPLATE, [](json& d) {
           auto& defaults = d["objects"][0]["components"][2]["fields"]["defaultConfigurationPresets"];
           std::swap(defaults[0], defaults[2]);
         });
       },
       true, TEMPLATE, CAR + "defaultConfigurationPresets[0]",
       "panel preset \"panel_colour\" comes before any exterior colour; it gets no materials when the car is created"},
      {"MaterialNamesAPropertyTheShaderLacks",
       [](const PackageFixture& f) { f.Replace("materials/testcar/paint_red.asset.json", "\"_Metallic\"", "\"_Metalic\""); }, true,
       "materials/testcar/paint_red.asset.json", "values[1].name", "shader Showroom/BakedLit has no property \"_Metalic\" (it has \"_Color\"",
       {PresetLeftOut(0, "presets/testcar/exterior_red.asset.json")}},
      {"MaterialWithAnUnknownShader",
       [](const PackageFixture& f) {
         // A refused shader means the material does not load, so exterior_blue, which uses it,
         // drops out too: two errors from one edit.
         f.Replace("materials/testcar/paint_blue.asset.json", "\"Showroom/BakedLit\"", "\"Showroom/BakedLight\"");
       },
       true, "materials/testcar/paint_blue.asset.json", "shader", "expected one of the shaders \"Showroom/BakedLit\"",
       {PresetLeftOut(1, "presets/testcar/exterior_blue.asset.json")}},
      {"MaterialFileMissing", [](const PackageFixture& f) { std::filesystem::remove(f.root / "materials/testcar/radio_screen.asset.json"); }, true,
       TEMPLATE, "objects[11].components[0].fields.sharedMaterials[0]",
       "material \"materials/testcar/radio_screen.asset.json\" does not load: materials/testcar/radio_screen.asset.json: cannot"},
      {"TemplateNotJson", [](const PackageFixture& f) { f.Write(TEMPLATE, "{ \"version\": 1,\n  \"objects\": [ }"); }, true, TEMPLATE,
       "line 2 column 16", "syntax error"},
      {"MaterialTextureMissing",
       [](const PackageFixture& f) {
         // A missing texture is reported once, against the material that names it. There is no
         // second line saying that the material does not load, hence no `also`.
         f.Replace("materials/testcar/radio_screen.asset.json", "cars/testcar/radio_off.png", "cars/testcar/radio_gone.png");
       },
       true, "materials/testcar/radio_screen.asset.json", "values[1].texture",
       "texture \"cars/testcar/radio_gone.png\" does not load: cars/testcar/radio_gone.png: cannot be read"},
      {"LightMapMissing", [](const PackageFixture& f) { std::filesystem::remove(f.root / "cars/testcar/lm_open.png"); }, true, TEMPLATE,
       DOOR_LM + "lightmaps[0].lightmapOpen", "light-map texture \"cars/testcar/lm_open.png\" does not load: cars/testcar/lm_open.png: cannot be read"},
      {"LightMapUnreadable", [](const PackageFixture& f) { f.Write("cars/testcar/rm_closed.png", "not a picture"); }, true, TEMPLATE,
       DOOR_LM + "lightmaps[0].rmClosed", "light-map texture \"cars/testcar/rm_closed.png\" does not load: cars/testcar/rm_closed.png"},
      {"LightMapNotGiven",
       [](const PackageFixture& f) {
         // The trailing comma is removed with the field, so the template stays valid JSON and the
         // run gets as far as the light-map check.
         f.Replace(TEMPLATE, "\"lightmapClosed\": \"cars/testcar/lm_roof_closed.png\",", "");
       },
       true, TEMPLATE, "objects[7].components[0].fields.lightmaps[0].lightmapClosed", "no light-map texture; the lit renderers get none"},
      {"LightMappedRendererNull",
       [](const PackageFixture& f) { f.Replace(TEMPLATE, "\"lightmappedObjects\": [11, 13, 15, 17, 28]", "\"lightmappedObjects\": [11, 13, 15, 17, null]"); },
       true, TEMPLATE, DOOR_LM + "lightmaps[0].lightmappedObjects[4]", "names no renderer (\"Lightmapped object is null!\" at run time)"},
      {"LightMappedRendererIsAnotherComponent",
       [](const PackageFixture& f) { f.Replace(TEMPLATE, "\"lightmappedObjects\": [26]", "\"lightmappedObjects\": [29]"); }, true, TEMPLATE,
       "objects[7].components[0].fields.lightmaps[0].lightmappedObjects[0]", "names a PressTransformChange on \"Roof\" (id 29), expected a MeshRenderer"},
      {"PresetWithMoreMaterialsThanGroups",
       [](const PackageFixture& f) {
         // The second material gets index 1, but the exterior colour group has one material group,
         // so only index 0 has renderers to go to.
         f.Edit("presets/testcar/exterior_blue.asset.json",
                [](json& d) { d["fields"]["partsMaterials"].push_back("materials/testcar/paint_green.asset.json"); });
       },
       true, "presets/testcar/exterior_blue.asset.json", "partsMaterials[1]",
       "2 materials, but configurationGroups[0] (CAR_EXTERIOR_COLOR) has 1 material group(s); this and later entries name no renderer slot of the car"},
      {"CategoryPartIsNoRenderer",
       [](const PackageFixture& f) { f.Replace(TEMPLATE, "\"parts\": [11, 17, 28]", "\"parts\": [11, 16, 28]"); }, true, TEMPLATE,
       CAR + "configurationGroups[0].materialGroupParts[0].parts[1]", "names object \"Door_FL\" (id 16), expected its MeshRenderer"},
      {"CategoryPartNull",
       [](const PackageFixture& f) { f.Replace(TEMPLATE, "\"parts\": [15]", "\"parts\": [null]"); }, true, TEMPLATE,
       CAR + "configurationGroups[2].materialGroupParts[0].parts[0]", "names no renderer (\"Car part meshrenderer 0 missing!\" at run time)"},
      {"SwitchableItemObjectMissing",
       [](const PackageFixture& f) { f.Replace(TEMPLATE, "\"itemGameObjects\": [21]", "\"itemGameObjects\": [null]"); }, true, TEMPLATE,
       CAR + "configurationGroups[1].switchableItems[1].itemGameObjects[0]", "names no object; the item switches nothing"},
      {"SwitchablePresetMatchesNoItem",
       [](const PackageFixture& f) { f.Replace("presets/testcar/wheels_classic.asset.json", "\"partId\": \"classic\"", "\"partId\": \"clasic\""); },
       true, "presets/testcar/wheels_classic.asset.json", "partId",
       "no switchable item of configurationGroups[1] (WHEELS) has part id \"clasic\" (they have \"sport\", \"classic\"); activating it switches every item off"},
      {"PresetWithoutMaterialsForAMaterialGroup",
       [](const PackageFixture& f) {
         // Part id and group id stay as they were, so the preset still loads, still belongs to the
         // interior group and is still found as a default. Only its type differs, and that type
         // brings no materials. The problem concerns the whole file, so the place is empty.
         f.Write("presets/testcar/interior_black.asset.json",
                 R"({ "type": "WheelPreset", "fields": { "partId": "interior_black", "groupId": "CAR_INTERIOR" } })");
       },
       true, "presets/testcar/interior_black.asset.json", "",
       "a WheelPreset provides no materials, but configurationGroups[3] (CAR_INTERIOR) has 1 material group(s); activating it fails"},
      {"RendererNodeMissingFromTheModel",
       [](const PackageFixture& f) { f.Replace(TEMPLATE, "\"name\": \"Dashboard\"", "\"name\": \"Dashbord\""); }, true, TEMPLATE, "objects[4]",
       "\"Dashbord\" has no model node \"Dashbord\" under \"TestCar\" in cars/testcar/testcar.glb; its renderer shows nothing"},
      {"SwitchedObjectMissingFromTheModel",
       [](const PackageFixture& f) { f.Replace(TEMPLATE, "\"name\": \"Wheels_Classic\"", "\"name\": \"Wheels_Clasic\""); }, true, TEMPLATE,
       "objects[20]", "\"Wheels_Clasic\" has no model node \"Wheels_Clasic\" under \"TestCar\" in cars/testcar/testcar.glb; switching it on shows nothing"},
      {"PresetFileDoesNotLoad",
       [](const PackageFixture& f) { f.Write("presets/testcar/interior_beige.asset.json", "{ \"type\": \"InnerCarPartsPreset\", "); }, true,
       TEMPLATE, CAR + "configurationPresets[8]",
       "preset \"presets/testcar/interior_beige.asset.json\" does not load, the car leaves it out: presets/testcar/interior_beige.asset.json:1:"},
      {"PresetFileRefusedByItsLoader",
       [](const PackageFixture& f) {
         // Unlike the row before, the file is valid JSON here and it is the loader that objects to
         // an unknown field. The line then carries a path into the document instead of a line
         // number.
         f.Replace("presets/testcar/interior_beige.asset.json", "\"partsMaterials\"", "\"partMaterials\"");
       },
       true, TEMPLATE, CAR + "configurationPresets[8]",
       "preset \"presets/testcar/interior_beige.asset.json\" does not load, the car leaves it out: presets/testcar/interior_beige.asset.json: at /fields/partMaterials: expected a field of"},
      {"PresetFileMissing", [](const PackageFixture& f) { std::filesystem::remove(f.root / "presets/testcar/interior_beige.asset.json"); }, true,
       TEMPLATE, CAR + "configurationPresets[8]",
       "preset \"presets/testcar/interior_beige.asset.json\" does not load, the car leaves it out: presets/testcar/interior_beige.asset.json: cannot be read"},
      {"ModelMissing", [](const PackageFixture& f) { std::filesystem::remove(f.root / "cars/testcar/testcar.glb"); }, true, TEMPLATE,
       "objects[0].components[0].fields.model", "model \"cars/testcar/testcar.glb\" does not load: cars/testcar/testcar.glb: cannot be read"},
      {"MaterialSetsAPropertyTwice",
       [](const PackageFixture& f) {
         // The material has values 0 to 2, with _Color at 0. The appended duplicate becomes entry
         // 3, and the line names both positions.
         f.Edit("materials/testcar/paint_red.asset.json",
                [](json& d) { d["fields"]["values"].push_back({{"name", "_Color"}, {"value", {1, 1, 1, 1}}}); });
       },
       true, "materials/testcar/paint_red.asset.json", "values[3].name", "expected each property once, \"_Color\" is also set at /values/0",
       {PresetLeftOut(0, "presets/testcar/exterior_red.asset.json")}},
      {"TemplateDoesNotLoad",
       [](const PackageFixture& f) { f.Replace(TEMPLATE, "\"type\": \"EngineSound\"", "\"type\": \"EngineNoise\""); }, true, TEMPLATE,
       "objects[0].components[5].type", "the car template does not load: expected a registered component type"},
      // The renderer's object above itself: the walk up to the car's root must end.
      {"ParentCycle",
       [](const PackageFixture& f) {
         // Both edits are needed for the loop: 10 hangs under 12 and 12 under 10. Object 10 comes
         // first in the file, so its parent 12 is not yet listed and the loader refuses it at
         // objects[1].
         f.Replace(TEMPLATE, "{ \"id\": 10, \"name\": \"Body\", \"parent\": 1,", "{ \"id\": 10, \"name\": \"Body\", \"parent\": 12,");
         f.Replace(TEMPLATE, "{ \"id\": 12, \"name\": \"Interior\", \"parent\": 1,", "{ \"id\": 12, \"name\": \"Interior\", \"parent\": 10,");
       },
       true, TEMPLATE, "objects[1].parent", "the car template does not load: expected the id of an object listed before this one, got 12"},
      // Warnings only: the package runs, exit 0.
      {"LightMapControllerWithoutDoor", [](const PackageFixture& f) { f.Replace(TEMPLATE, "\"door\": 42,", ""); }, false, TEMPLATE,
       "objects[7].components[0].fields.door", "no door: recoloured renderers get this controller's textures without a blend weight to match"},
      {"EmptyRegionId", [](const PackageFixture& f) { SetRegions(f, "presets/testcar/exterior_blue.asset.json", "EU;US;World;"); }, false,
       "presets/testcar/exterior_blue.asset.json", "availableRegions", "an empty region id: the option is offered while no region is chosen yet"},
      {"GroupOutsideTheEight",
       [](const PackageFixture& f) {
         // CAR_TRIM is not a group the menu knows at all. The next row uses a group the menu does
         // know but this car does not have, which gives a different warning.
         f.Replace("presets/testcar/interior_beige.asset.json", "\"groupId\": \"CAR_INTERIOR\"", "\"groupId\": \"CAR_TRIM\"");
       },
       false, "presets/testcar/interior_beige.asset.json", "groupId", "expected one of the menu's groups \"CAR_EXTERIOR_COLOR\""},
      {"PresetForAGroupTheCarLacks",
       [](const PackageFixture& f) {
         f.Replace("presets/testcar/interior_beige.asset.json", "\"groupId\": \"CAR_INTERIOR\"", "\"groupId\": \"STITCHES_COLOR\"");
       },
       false, "presets/testcar/interior_beige.asset.json", "groupId",
       "the car has no configuration group \"STITCHES_COLOR\"; activating it changes nothing on the car"},
  };
}

class PackageValidatorTable : public ::testing::TestWithParam<BrokenPackage> {};

TEST_P(PackageValidatorTable, ReportsTheProblemWithFileAndPlace) {
  const BrokenPackage& row = GetParam();
  // The folder is named after the row and the process id, so rows run in parallel processes do not
  // share files. It is deleted when the test ends.
  PackageFixture fixture(row.name);
  row.breakIt(fixture);
  // A failed ASSERT inside Replace returns only from Replace, not from this test. Without this
  // check the run would go on with an unbroken package and report a second, misleading failure.
  if (::testing::Test::HasFatalFailure()) return;
  // The target is absolute here, while the expected lines name files relative to the root, so the
  // conversion is checked along the way.
  const PackageReport report = ValidateIn(fixture.root, (fixture.root / "cars/testcar").string());
  const std::string printed = Lines(report);

  // For an error in PANEL at "partsMaterialsArray" this gives "error:
  // presets/testcar/panel_colour.asset.json: partsMaterialsArray: " followed by the wording.
  const std::string expectedStart = (row.error ? "error: " : "warning: ") + row.file + (row.place.empty() ? "" : ": " + row.place) + ": " + row.wording;
  size_t matching = 0;
  // rfind with position 0 can match only at the start of the line, so text further along does not
  // count.
  for (const auto& p : report.problems)
    if (p.Line().rfind(expectedStart, 0) == 0) ++matching;
  // Exactly one, so a problem reported twice fails just like one that is missed.
  EXPECT_EQ(matching, 1u) << "expected one line starting\n  " << expectedStart << "\ngot\n" << printed;
  // The newline in front ties the match to the start of a printed line. It also means that such a
  // line must not be the first one printed; it has to follow another.
  for (const auto& line : row.also) EXPECT_NE(printed.find("\n" + line), std::string::npos) << line << "\nin\n" << printed;

  // The one break (and what follows from it) is the only error; a warning row has none.
  EXPECT_EQ(report.Errors(), row.error ? 1u + row.also.size() : 0u) << printed;
  // Warnings alone must not fail a run: 3 is for errors, 0 for everything else.
  EXPECT_EQ(report.ExitCode(), row.error ? 3 : 0) << printed;
  // The summary must agree with the report's own counters. For the misspelled _Metallic it reads
  // "2 error(s), 0 warning(s); ", the material and the preset left out.
  EXPECT_NE(printed.find(TEMPLATE + ": " + std::to_string(report.Errors()) + " error(s), " + std::to_string(report.Warnings()) + " warning(s); "),
            std::string::npos)
      << printed;
}

// Using the row's name as suffix lets a single row be picked with a test filter and keeps the
// names stable when rows are inserted.
INSTANTIATE_TEST_SUITE_P(BrokenPackages, PackageValidatorTable, ::testing::ValuesIn(BrokenPackages()),
                         [](const ::testing::TestParamInfo<BrokenPackage>& info) { return std::string(info.param.name); });

// The baseline for the table above: if the untouched copy had a problem of its own, the error
// count of every row would be off.
TEST(PackageValidatorTest, TheFixtureCopyOfTheTestCarIsClean) {
  PackageFixture fixture("clean");
  const PackageReport report = ValidateIn(fixture.root, "cars/testcar/testcar.template.json");
  EXPECT_TRUE(report.problems.empty()) << Lines(report);
  EXPECT_EQ(report.ExitCode(), 0);
  EXPECT_EQ(report.presetsChecked, 10u);
  EXPECT_EQ(report.materialsChecked, 12u);  // 11 in presets, the radio screen's
  // A report without problems has a sentence of its own instead of the error and warning counts.
  // The numbers follow the test car's data and change when a preset or material is added to it.
  EXPECT_EQ(Lines(report), "cars/testcar/testcar.template.json: no problems found; 10 presets and 12 materials checked\n");
}

TEST(PackageValidatorTest, TheShippedTestCarIsCleanAgainstTheMainScenesRegions) {
  // Validates the data directory in place, so the regions come from the real main scene and not
  // from the small one the fixture writes.
  const PackageReport report = ValidateIn(SHOWROOM_DATA_DIR, std::string(SHOWROOM_DATA_DIR) + "/cars/testcar/testcar.template.json");
  EXPECT_TRUE(report.problems.empty()) << Lines(report);
  EXPECT_EQ(report.templatePath, "cars/testcar/testcar.template.json");
  EXPECT_EQ(report.presetsChecked, 10u);
}

// The product car with the regions of the main scene's region panel.
TEST(PackageValidatorTest, TheShippedProductCarIsClean) {
  const PackageReport report = ValidateIn(SHOWROOM_DATA_DIR, std::string(SHOWROOM_DATA_DIR) + "/cars/aurelia");
  EXPECT_TRUE(report.problems.empty()) << Lines(report);
  EXPECT_EQ(report.ExitCode(), 0);
  EXPECT_EQ(report.templatePath, "cars/aurelia/aurelia.template.json");
  // Eight groups, at least six colours and three wheel sets and interiors.
  EXPECT_GE(report.presetsChecked, 18u);
  // Lower bounds instead of exact counts, so this car can gain options without breaking the test.
  EXPECT_GE(report.materialsChecked, report.presetsChecked);
}

TEST(PackageValidatorTest, GivenRegionsReplaceTheScenes) {
  PackageFixture fixture("regions");
  // The fixture's scene also offers World, so a complaint about World proves that the given list
  // replaces the scene's and is not added to it.
  const std::vector<std::string> regions = {"EU", "US"};  // exterior_green is offered in EU and World
  const PackageReport report = ValidateIn(fixture.root, "cars/testcar", &regions);
  ASSERT_EQ(report.problems.size(), 1u) << Lines(report);
  EXPECT_EQ(report.problems[0].Line(),
            "error: presets/testcar/exterior_green.asset.json: availableRegions: region \"World\" is offered by no region button (they offer \"EU\", \"US\")");
}

TEST(PackageValidatorTest, WithoutRegionButtonsRegionsAreNotCheckedAndThatIsSaid) {
  PackageFixture fixture("noscene");
  std::filesystem::remove(fixture.root / "scenes/main.scene.json");
  // No button offers "Mars", so with regions known this would be an error. That the missing scene
  // is the only problem shows the region check was skipped as a whole.
  SetRegions(fixture, "presets/testcar/exterior_green.asset.json", "Mars");
  const PackageReport report = ValidateIn(fixture.root, "cars/testcar");
  ASSERT_EQ(report.problems.size(), 1u) << Lines(report);
  EXPECT_FALSE(report.problems[0].error);
  EXPECT_EQ(report.problems[0].file, "scenes/main.scene.json");
  EXPECT_NE(report.problems[0].message.find("regions are not checked (give them with --regions)"), std::string::npos);
  EXPECT_EQ(report.ExitCode(), 0);
}

// Several problems in one package: each its own line, in one run.
TEST(PackageValidatorTest, EveryProblemIsReportedInOneRun) {
  PackageFixture fixture("several");
  // The first of three separate breaks. This one counts twice, since exterior_red cannot load
  // without its material: 2 + 1 + 1 = 4 errors. The loop below looks for the three direct ones.
  fixture.Replace("materials/testcar/paint_red.asset.json", "\"_Roughness\"", "\"_Roughnes\"");
  fixture.Replace("presets/testcar/interior_red.asset.json", "\"partDependencies\": \"sport\"", "\"partDependencies\": \"turbo\"");
  std::filesystem::remove(fixture.root / "cars/testcar/lm_roof_open.png");
  const PackageReport report = ValidateIn(fixture.root, "cars/testcar");
  EXPECT_EQ(report.Errors(), 4u) << Lines(report);  // and the red preset that no longer loads
  const std::string printed = Lines(report);
  for (const char* line : {"error: materials/testcar/paint_red.asset.json: values[2].name: ",
                           "error: presets/testcar/interior_red.asset.json: partDependencies: \"turbo\"",
                           "error: cars/testcar/testcar.template.json: objects[7].components[0].fields.lightmaps[0].lightmapOpen: "})
    EXPECT_NE(printed.find(line), std::string::npos) << line << " in\n" << printed;
}

// Fields of the wrong kind everywhere the checks look: no crash, and the loader's refusal named.
TEST(PackageValidatorTest, FieldsOfTheWrongKindAreLeftToTheLoader) {
  // Each edit puts a different kind where the checks expect an array, an object id or a path:
  // text, a number, a fraction, an object. The checks have to step over these without throwing, so
  // that the loader's message is what gets reported.
  PackageFixture fixture("kinds");
  fixture.Replace(TEMPLATE, "\"materialGroupParts\": [ { \"parts\": [11, 17, 28] } ]", "\"materialGroupParts\": [ { \"parts\": \"Body\" } ]");
  // The old array is kept under another key, because cutting off only its start would leave broken
  // JSON and the run would end at the syntax error.
  fixture.Replace(TEMPLATE, "\"switchableItems\": [", "\"switchableItems\": 7, \"unused\": [");
  fixture.Replace(TEMPLATE, "\"lightmappedObjects\": [26]", "\"lightmappedObjects\": [26.5, \"a\", {}]");
  // The odd entries go in front, so the checks meet them before any real preset path.
  fixture.Replace(TEMPLATE, "\"configurationPresets\": [", "\"configurationPresets\": [ 42, {},");
  const PackageReport report = ValidateIn(fixture.root, "cars/testcar");
  EXPECT_EQ(report.ExitCode(), 3);
  EXPECT_NE(Lines(report).find("error: " + TEMPLATE + ": "), std::string::npos) << Lines(report);
  // Only the start of the refusal is compared, because which of the broken fields the loader meets
  // first does not matter here.
  EXPECT_NE(Lines(report).find(": the car template does not load: expected "), std::string::npos) << Lines(report);
}

struct BadTarget {
  const char* name;
  std::string target;  // below the fixture's root
  // The complete message, compared for equality, unlike the wording of BrokenPackage, which is
  // only a beginning.
  std::string wording;
};

TEST(PackageValidatorTest, TargetsThatAreNoPackageAreRefused) {
  PackageFixture fixture("targets");
  std::filesystem::create_directories(fixture.root / "cars/empty");
  // A second template makes the folder ambiguous. The validator must refuse and not pick one, and
  // it lists the names in alphabetical order.
  fixture.Write("cars/testcar/second.template.json", fixture.Read(TEMPLATE));
  const std::vector<BadTarget> rows = {
      {"folder without a template", "cars/empty", "expected one car template (*.template.json) in the folder, found none"},
      {"folder with two", "cars/testcar",
       "expected one car template (*.template.json) in the folder, found \"second.template.json\", \"testcar.template.json\""},
      {"not a template", "presets/testcar/panel_colour.asset.json", "expected a car template (*.template.json) or the folder holding one"},
      {"nothing there", "cars/nothing", "expected a car template file or package folder, found nothing there"},
  };
  for (const auto& row : rows) {
    const PackageReport report = ValidateIn(fixture.root, row.target);
    ASSERT_EQ(report.problems.size(), 1u) << row.name << "\n" << Lines(report);
    // The line repeats the target as it was given, since there is no template whose path could
    // stand in its place.
    EXPECT_EQ(report.problems[0].Line(), "error: " + row.target + ": " + row.wording) << row.name;
    EXPECT_EQ(report.ExitCode(), 3) << row.name;
  }
  // A file outside the asset root is no package of it.
  const PackageReport away = ValidateIn(fixture.root / "presets", (fixture.root / TEMPLATE).string());
  // The template exists and is valid under the fixture's own root. It is refused because this run
  // takes the "presets" folder as its root, and the file lies outside that.
  ASSERT_EQ(away.problems.size(), 1u) << Lines(away);
  EXPECT_NE(away.problems[0].message.find("expected a car package under the data directory"), std::string::npos);
}

// Two calls must be ignored: one aims SetRegion at component 4, the button itself and not the
// AppController, the other calls a different operation on the controller. US appears twice but is
// kept once, and the order is that of first appearance: US, then EU.
TEST(PackageValidatorTest, RegionsOfASceneAreTheControllersSetRegionArguments) {
  const json scene = JsonText::Parse(R"({ "objects": [
      { "id": 1, "components": [ { "id": 2, "type": "AppController" } ] },
      { "id": 3, "components": [ { "id": 4, "type": "Button", "fields": { "onClick": [
          { "target": 2, "operation": "SetRegion", "argument": "US" },
          { "target": 4, "operation": "SetRegion", "argument": "NotTheController" },
          { "target": 2, "operation": "SetActive", "argument": "NotSetRegion" } ] } } ] },
      { "id": 5, "components": [ { "type": "Button", "fields": { "onClick": [
          { "target": 2, "operation": "SetRegion", "argument": "EU" },
          { "target": 2, "operation": "SetRegion", "argument": "US" } ] } } ] } ] })",
                                     "scene");
  // Needed here because this test does not go through ValidateIn, which registers the types for
  // the others.
  RegisterSystemTypes();
  EXPECT_EQ(PackageValidator::RegionsOfScene(scene), (std::vector<std::string>{"US", "EU"}));

  const json shipped = JsonText::ParseFile(std::string(SHOWROOM_DATA_DIR) + "/scenes/main.scene.json");
  // The fixture's small scene offers the same three regions in the same order. A new region button
  // in the shipped scene changes this list, and the fixture's scene should then be compared with
  // it.
  EXPECT_EQ(PackageValidator::RegionsOfScene(shipped), (std::vector<std::string>{"EU", "US", "World"}));
}

}  // namespace
}  // namespace showroom
