/*
 * Checks how ShowroomOptions::Parse turns an argument list into options, or into an empty result
 * and an error text. The first tests cover the defaults, both ways of giving a value and the
 * effect of single options. The table of bad arguments goes through Parse and then through
 * RunShowroom, so the message and the exit code seen by a caller are held to the same rows. The
 * help test goes through RunShowroom only, since the text is printed and not returned.
 */
#include "engine/platform/ShowroomOptions.h"

#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/main/ShowroomRun.h"

namespace showroom {
namespace {

using Args = std::vector<std::string>;

TEST(ShowroomOptionsTest, DefaultsWithoutArguments) {
  std::string error;
  auto o = ShowroomOptions::Parse({}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->width, 1280);
  EXPECT_EQ(o->height, 720);
  EXPECT_EQ(o->backend, "filament");
  EXPECT_EQ(o->ar, "unsupported");
  EXPECT_FALSE(o->headless);
  // The table of bad arguments has --frames refuse 0 and -3, so -1 can stand for a count that was
  // not given.
  EXPECT_EQ(o->frames, -1);
  EXPECT_FALSE(o->fixedDt);
  EXPECT_TRUE(o->scene.empty());
  auto null = ShowroomOptions::Parse({"--backend", "null"}, error);
  ASSERT_TRUE(null) << error;
  EXPECT_EQ(null->backend, "null");
}

// The list mixes `--name value` with `--name=value`, so both spellings are read in one pass. The
// later screenshot frame, 7, stays under the 30 frames asked for; otherwise the two options would
// be refused together.
TEST(ShowroomOptionsTest, ReadsEveryOption) {
  std::string error;
  auto o = ShowroomOptions::Parse({"--scene", "scenes/a.scene.json", "--headless", "--backend=filament", "--size",
                                   "160x90", "--frames", "30", "--fixed-dt", "0.02", "--input", "a.input",
                                   "--log", "run.log", "--prefs", "p.json", "--data", "d", "--ar", "simulated",
                                   "--screenshot-at", "3:a.png", "--screenshot-at=7:dir/b.png"},
                                  error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->scene, "scenes/a.scene.json");
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->backend, "filament");
  EXPECT_EQ(o->width, 160);
  EXPECT_EQ(o->height, 90);
  EXPECT_EQ(o->frames, 30);
  ASSERT_TRUE(o->fixedDt);
  EXPECT_DOUBLE_EQ(*o->fixedDt, 0.02);
  EXPECT_EQ(o->input, "a.input");
  EXPECT_EQ(o->log, "run.log");
  EXPECT_EQ(o->prefs, "p.json");
  EXPECT_EQ(o->data, "d");
  EXPECT_EQ(o->ar, "simulated");
  // A repeated --screenshot-at adds an entry, in the order given, and does not replace the one
  // before.
  ASSERT_EQ(o->screenshotsAt.size(), 2u);
  EXPECT_EQ(o->screenshotsAt[0].frame, 3);
  EXPECT_EQ(o->screenshotsAt[0].path, "a.png");
  EXPECT_EQ(o->screenshotsAt[1].frame, 7);
  EXPECT_EQ(o->screenshotsAt[1].path, "dir/b.png");

  // The ends of the frame-time range.
  for (const char* dt : {"0.0001", "10"}) {
    auto edge = ShowroomOptions::Parse({"--fixed-dt", dt}, error);
    ASSERT_TRUE(edge) << dt << ": " << error;
    EXPECT_DOUBLE_EQ(*edge->fixedDt, std::stod(dt));
    // The value must still be above zero after narrowing to float; 1e-50, for instance, is
    // positive as a double but becomes 0 as a float, and the table of bad arguments has it
    // refused.
    EXPECT_GT(float(*edge->fixedDt), 0.0f);
  }
}

TEST(ShowroomOptionsTest, ModelAndScreenshot) {
  std::string error;
  auto o = ShowroomOptions::Parse({"--model", "car.glb", "--screenshot", "out.png"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->model, "car.glb");
  EXPECT_EQ(o->screenshot, "out.png");
}

// A configuration code is kept as given, in either form: whether it fits the car is known only
// once the car exists, and a code that does not fit starts the car with its defaults.
TEST(ShowroomOptionsTest, ConfigCodeIsTakenAsGiven) {
  std::string error;
  for (std::vector<std::string> args : {std::vector<std::string>{"--config", "1c70-fyh9"}, {"--config=1c70-fyh9"}}) {
    auto o = ShowroomOptions::Parse(args, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->config, "1c70-fyh9");
  }
  EXPECT_FALSE(ShowroomOptions::Parse({"--config"}, error));
  EXPECT_EQ(error, "--config: expected a configuration code, got end of arguments");
}

TEST(ShowroomOptionsTest, ModelWithAStartingVariant) {
  std::string error;
  auto o = ShowroomOptions::Parse({"--model", "car.glb", "--variant", "Metallic Blue"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->variant, "Metallic Blue");
  auto plain = ShowroomOptions::Parse({"--model", "car.glb"}, error);
  ASSERT_TRUE(plain) << error;
  // Empty means that no variant was asked for; `--variant=` cannot produce it, since an empty
  // value is refused.
  EXPECT_EQ(plain->variant, "");
}

TEST(ShowroomOptionsTest, BenchModelRunsHeadless) {
  std::string error;
  auto o = ShowroomOptions::Parse({"--bench-model", "car.glb", "--size", "640x360"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->benchModel, "car.glb");
  // --bench-model switches headless on by itself, and its path goes to benchModel while model
  // stays empty, so the two uses of a model stay apart.
  EXPECT_TRUE(o->headless);
  EXPECT_TRUE(o->model.empty());
  EXPECT_EQ(o->width, 640);
}

// Arguments to refuse, with the piece of the error text that tells this refusal from the others.
struct BadCase {
  Args args;
  std::string message;  // part of the error
};

TEST(ShowroomOptionsTest, BadArgumentsAreRefusedWithAMessageAndExitCode2) {
  // Rows that look alike go wrong in different ways: "12abc" has letters after the number,
  // "99999999999999" is beyond a 32-bit int, and "1e400" is beyond a double. With --frames 5 the
  // frames are 0 to 4, which is why a screenshot at 5 is refused. Other rows pair options that
  // would be accepted one by one, such as --scene and --model.
  const std::vector<BadCase> cases = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"scene.json"}, "unexpected argument 'scene.json'"},
      {{"--scene"}, "--scene: expected a scene asset path, got end of arguments"},
      {{"--scene="}, "got an empty value"},
      {{"--backend", "vulkan"}, "expected filament or null, got 'vulkan'"},
      {{"--size", "160"}, "expected WIDTHxHEIGHT"},
      {{"--size", "0x90"}, "expected WIDTHxHEIGHT"},
      {{"--size", "160x90x2"}, "expected WIDTHxHEIGHT"},
      {{"--size", "99999x90"}, "expected WIDTHxHEIGHT"},
      {{"--frames", "0"}, "expected a frame count"},
      {{"--frames", "-3"}, "expected a frame count"},
      {{"--frames", "12abc"}, "expected a frame count"},
      {{"--frames", "99999999999999"}, "expected a frame count"},
      {{"--fixed-dt", "0"}, "expected seconds"},
      {{"--fixed-dt", "nan"}, "expected seconds"},
      {{"--fixed-dt", "inf"}, "expected seconds"},
      {{"--fixed-dt", "-0.1"}, "expected seconds"},
      // Positive, but nothing (or next to nothing) as a single-precision frame time.
      {{"--fixed-dt", "1e-50"}, "expected seconds from 0.0001 to 10, got '1e-50'"},
      {{"--fixed-dt", "4.9e-324"}, "expected seconds from 0.0001"},
      {{"--fixed-dt", "0.00009"}, "expected seconds from 0.0001"},
      {{"--fixed-dt", "10.5"}, "expected seconds from 0.0001"},
      {{"--fixed-dt", "1e400"}, "expected seconds from 0.0001"},
      {{"--screenshot-at", "a.png"}, "expected FRAME:PATH"},
      {{"--screenshot-at", "3:"}, "expected FRAME:PATH"},
      {{"--screenshot-at", "x:a.png"}, "expected FRAME:PATH"},
      {{"--frames", "5", "--screenshot-at", "5:a.png"}, "never reached with --frames 5"},
      {{"--ar", "arkit"}, "expected unsupported or simulated, got 'arkit'"},
      {{"--headless=yes"}, "--headless: takes no value"},
      {{"--scene", "a.scene.json", "--model", "b.glb"}, "give one of them, not both"},
      {{"--backend", "null", "--screenshot", "a.png"}, "the null backend draws nothing"},
      {{"--variant", "Red"}, "--variant: names a material variant of --model, and there is no --model"},
      {{"--model", "a.glb", "--variant"}, "--variant: expected a material variant name"},
      {{"--model", "a.glb", "--variant="}, "--variant: expected a material variant name, got an empty value"},
      {{"--bench-model"}, "--bench-model: expected a glTF file"},
      {{"--bench-model", "a.glb", "--model", "b.glb"}, "--bench-model and --model"},
      {{"--bench-model", "a.glb", "--scene", "s.json"}, "--bench-model and --scene"},
      {{"--bench-model", "a.glb", "--frames", "3"}, "--bench-model and --frames"},
      {{"--bench-model", "a.glb", "--screenshot", "a.png"}, "--bench-model and --screenshot"},
      {{"--bench-model", "a.glb", "--backend", "null"}, "--bench-model and --backend null"},
  };
  for (const auto& c : cases) {
    std::string joined;
    // Only a label, so that a failing row can be found by its arguments.
    for (const auto& a : c.args) joined += a + " ";
    std::string error;
    EXPECT_FALSE(ShowroomOptions::Parse(c.args, error)) << joined;
    EXPECT_NE(error.find(c.message), std::string::npos) << joined << "-> " << error;

    std::ostringstream out, err;
    // The same arguments given to the whole run must stop at the parser, so no display, data
    // folder or model named in the rows has to exist.
    EXPECT_EQ(RunShowroom(c.args, out, err), ShowroomExit::BAD_ARGUMENTS) << joined;
    EXPECT_NE(err.str().find(c.message), std::string::npos) << joined << "-> " << err.str();
  }
}

TEST(ShowroomOptionsTest, HelpListsTheOptionsAndSucceeds) {
  std::ostringstream out, err;
  EXPECT_EQ(RunShowroom({"--help"}, out, err), ShowroomExit::OK);
  // Help goes to the normal output and leaves the error output empty; the options may stand in the
  // text in whatever order.
  for (const char* option : {"--scene", "--headless", "--backend", "--size", "--frames", "--fixed-dt", "--screenshot",
                             "--screenshot-at", "--input", "--log", "--prefs", "--data", "--model", "--ar"})
    EXPECT_NE(out.str().find(option), std::string::npos) << option;
  EXPECT_TRUE(err.str().empty());
}

}  // namespace
}  // namespace showroom
