/*
 * Runs the validate command in process through RunShowroom and checks its exit code and its two
 * output streams. The codes tell the outcomes apart: 0 for a package without errors, 3 for errors
 * found in the data, 2 for arguments that cannot be used. Findings are expected on the out stream
 * and argument messages on the err stream. Tests that need package data build a PackageFixture
 * first and pass its root as the data folder.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/platform/main/ShowroomRun.h"
#include "tests/config/PackageFixture.h"

namespace showroom {
namespace {

struct Result {
  int code;
  std::string out, err;
};

// Gives the run string streams in place of a console and reads them once it has returned, so the
// text is complete whatever the exit code.
Result RunArgs(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int code = RunShowroom(args, out, err);
  return {code, out.str(), err.str()};
}

struct ValidateCase {
  const char* name;
  std::function<void(const PackageFixture&)> change;  // none: the package as shipped
  std::vector<std::string> extra;                      // more arguments
  int code;
  std::string outHas;
};

// `showroom --validate` from argument parsing to the exit code, on a copy of the test car.
TEST(ValidateCommandTest, ExitCodesAndLines) {
  const std::string clean = "cars/testcar/testcar.template.json: no problems found; 10 presets and 12 materials checked\n";
  const std::vector<ValidateCase> cases = {
      {"clean", nullptr, {}, 0, clean},
      {"an error", [](const PackageFixture& f) { f.Replace("presets/testcar/interior_red.asset.json", "\"sport\"", "\"turbo\""); }, {}, 3,
       "error: presets/testcar/interior_red.asset.json: partDependencies: \"turbo\" names no part id of the car's presets"},
      {"warnings alone", [](const PackageFixture& f) {
         f.Replace("presets/testcar/interior_beige.asset.json", "\"groupId\": \"CAR_INTERIOR\"", "\"groupId\": \"CAR_TRIM\"");
       }, {}, 0, "warning: presets/testcar/interior_beige.asset.json: groupId: "},
      {"regions given", nullptr, {"--regions", "EU;US"}, 3,
       "error: presets/testcar/exterior_green.asset.json: availableRegions: region \"World\" is offered by no region button (they offer \"EU\", \"US\")\n"
       "cars/testcar/testcar.template.json: 1 error(s), 0 warning(s); 10 presets and 12 materials checked\n"},
  };
  for (const auto& c : cases) {
    // The index of the case, taken from its address within the vector, gives each fixture its own
    // name: cmd-0, cmd-1 and so on. An edit made for one case then stays out of the next.
    PackageFixture fixture(std::string("cmd-") + std::to_string(&c - cases.data()));
    if (c.change) c.change(fixture);
    std::vector<std::string> args = {"--data", fixture.root.string(), "--validate", (fixture.root / "cars/testcar").string()};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const Result r = RunArgs(args);
    EXPECT_EQ(r.code, c.code) << c.name << "\n" << r.out << r.err;
    // A substring is enough here, since an edited package may print further lines around the
    // expected one.
    EXPECT_NE(r.out.find(c.outHas), std::string::npos) << c.name << "\n" << r.out;
    // The unedited package must print the summary line and nothing else. The regions case is also
    // unedited but expects 3, so it is left out here.
    if (c.code == 0 && !c.change) EXPECT_EQ(r.out, clean) << c.name;
  }
}

TEST(ValidateCommandTest, AnAssetPathNamesThePackageToo) {
  PackageFixture fixture("cmd-asset-path");
  const Result r = RunArgs({"--data", fixture.root.string(), "--validate", "cars/testcar/testcar.template.json"});
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  const Result missing = RunArgs({"--data", fixture.root.string(), "--validate", "cars/nothing"});
  // A path that leads to no package counts as a validation error, reported on the out stream with
  // 3, not as a bad argument with 2.
  EXPECT_EQ(missing.code, 3);
  EXPECT_NE(missing.out.find("error: cars/nothing: expected a car template file or package folder"), std::string::npos) << missing.out;
}

TEST(ValidateCommandTest, ArgumentsThatDoNotGoWithItExitWith2) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--regions", "EU"}, "--regions: gives the region ids for --validate, and there is no --validate"},
      {{"--validate", "cars/testcar", "--scene", "scenes/main.scene.json"}, "--validate and --scene"},
      {{"--validate", "cars/testcar", "--frames", "3"}, "--validate and --frames"},
      {{"--validate", "cars/testcar", "--regions", "EU;;US"}, "--regions: expected region ids separated by ;, got an empty id in 'EU;;US'"},
      {{"--validate"}, "--validate: expected a car template file or package folder, got end of arguments"},
  };
  for (const auto& [args, message] : cases) {
    const Result r = RunArgs(args);
    EXPECT_EQ(r.code, 2) << message;
    EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
    // Arguments are refused before validation prints anything, so the out stream stays empty.
    EXPECT_EQ(r.out, "") << message;
  }
}

}  // namespace
}  // namespace showroom
