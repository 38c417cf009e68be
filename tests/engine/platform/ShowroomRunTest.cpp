/*
 * Calls RunShowroom with argument lists and judges the run by its exit code, error text, log file
 * and screenshots. Tests with the null backend need no display; those of ShowroomPixelsTest draw
 * with Filament on a virtual X display and read the pictures back. RunArgs runs everything in this
 * process, so a DISPLAY value or a file size limit set by a test also holds for the run.
 * WriteVariantSquare makes the small model with two variants that the tests of --variant and of
 * --config on a model share.
 */
#include "engine/platform/main/ShowroomRun.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

#include <glm/vec4.hpp>
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include "config/ConfigurationCode.h"
#include "tests/engine/platform/OutputTestSupport.h"
#include "tests/engine/render/filament/XvfbSuite.h"

namespace showroom {
namespace {

namespace fs = std::filesystem;

// The small data folder of the tests, apart from SHOWROOM_DATA_DIR with the shipped data. It has
// no scenes/model.scene.json, and a test below relies on that.
const std::string DATA = std::string(SHOWROOM_TEST_DIR) + "/data";

// Sets or clears DISPLAY for one test and puts the old value back.
class DisplayScope {
 public:
  // The old value is copied before setenv runs, because the pointer from getenv may no longer be
  // good afterwards. nullopt clears the variable, which is not the same as setting it to an empty
  // text.
  explicit DisplayScope(std::optional<std::string> value) {
    if (const char* old = std::getenv("DISPLAY")) old_ = old;
    if (value) setenv("DISPLAY", value->c_str(), 1);
    else unsetenv("DISPLAY");
  }
  ~DisplayScope() {
    if (old_) setenv("DISPLAY", old_->c_str(), 1);
    else unsetenv("DISPLAY");
  }

 private:
  // Empty when DISPLAY was not set, so that the destructor unsets it again.
  std::optional<std::string> old_;
};

struct Result {
  int code;
  std::string out, err;
};

Result RunArgs(std::vector<std::string> args) {
  std::ostringstream out, err;
  int code = RunShowroom(args, out, err);
  return {code, out.str(), err.str()};
}

// Gives an empty folder under one named after the process, so files of an earlier run cannot pass
// for new ones. Asking for the same name again wipes the files made under it, so each test needs a
// name of its own.
fs::path TempDir(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("showroom_run_test_" + std::to_string(getpid())) / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// A file that is missing or empty gives an empty text; a search in it then fails the expectation,
// with no separate check that the file exists.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  // Rows lie one after another with four bytes per pixel: in a picture 160 wide, (2, 2) starts at
  // (2 * 160 + 2) * 4 = 1288. x and y are not checked against the size, so callers must stay
  // inside.
  glm::ivec4 At(int x, int y) const {
    const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
};

// The 4 asks stb for RGBA whatever the file holds, so `n`, the file's own channel count, goes
// unused. The pixels are copied into the vector before stb's buffer is freed. A missing or
// unreadable picture gives nullopt.
std::optional<Image> LoadPng(const fs::path& p) {
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(p.c_str(), &w, &h, &n, 4);
  if (!data) return std::nullopt;
  Image img{w, h, std::vector<uint8_t>(data, data + size_t(w) * h * 4)};
  stbi_image_free(data);
  return img;
}

TEST(ShowroomRunTest, NullBackendRunsTheFirstSceneForTheGivenFrames) {
  fs::path dir = TempDir("null");
  auto r = RunArgs({"--backend", "null", "--headless", "--frames", "5", "--data", DATA, "--log", (dir / "run.log").string(),
                "--prefs", (dir / "prefs.json").string()});
  EXPECT_EQ(r.code, ShowroomExit::OK) << r.err;
  std::string log = ReadFile(dir / "run.log");
  EXPECT_NE(log.find("Showroom ran 5 frames"), std::string::npos) << log;
}

TEST(ShowroomRunTest, InputScriptRunsToItsEnd) {
  fs::path dir = TempDir("input");
  // No --frames: a headless run lasts until the script is over (its last event, the key release, is frame 81).
  auto r = RunArgs({"--backend=null", "--headless", "--data", DATA, "--input", DATA + "/orbit.input", "--fixed-dt", "0.02",
                "--log", (dir / "run.log").string()});
  EXPECT_EQ(r.code, ShowroomExit::OK) << r.err;
  // Frames 0 to 81 are 82 frames, and the run does one more after the last event, which makes 83.
  EXPECT_NE(ReadFile(dir / "run.log").find("Showroom ran 83 frames"), std::string::npos);
}

TEST(ShowroomRunTest, DataErrorsExitWith3AndNameTheProblem) {
  // Each row gives the arguments and a piece of the message. The rows parse well and fail later,
  // on reading: a missing folder, a scene naming NoSuchComponent, a path that leads out of the
  // data folder, a script with a bad second line, a JSON file given as a model.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--data", DATA + "/missing-dir"}, "data directory"},
      {{"--data", DATA, "--scene", "scenes/nothere.scene.json"}, "nothere.scene.json"},
      {{"--data", DATA, "--scene", "broken.scene.json"}, "NoSuchComponent"},
      {{"--data", DATA, "--scene", "../outside.scene.json"}, "outside.scene.json"},
      {{"--data", DATA, "--input", DATA + "/bad.input"}, "bad.input:2: expected a command"},
      {{"--data", DATA, "--input", DATA + "/none.input"}, "none.input: cannot open input script"},
      {{"--data", DATA, "--model", DATA + "/scenes.json"}, "cannot load model"},
      {{"--data", DATA, "--model", DATA + "/none.glb"}, "none.glb"},
      {{"--data", SHOWROOM_TEST_DIR, "--frames", "1"}, "scenes.json"},  // no build list there
  };
  for (const auto& [args, message] : cases) {
    std::vector<std::string> all = args;
    all.insert(all.end(), {"--backend", "null", "--headless", "--frames", "2"});
    auto r = RunArgs(all);
    EXPECT_EQ(r.code, ShowroomExit::DATA_ERROR) << args[1] << ": " << r.err;
    EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
  }
}

// Outputs are looked at before anything runs: no display is needed to be told.
TEST(ShowroomRunTest, OutputsThatAreNotRegularFilesAreRefusedWithExit2) {
  fs::path dir = TempDir("fifo");
  const fs::path fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directories(dir / "directory");
  const std::string f = fifo.string();
  // Only --log may go to a terminal, and its message says so. The two screenshot rows do not ask
  // for the null backend, because the parser refuses screenshots with it and would hide the
  // refusal tested here.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--backend", "null", "--log", f}, "--log: " + f + ": expected a regular file or a terminal, found a FIFO"},
      {{"--backend", "null", "--prefs", f}, "--prefs: " + f + ": expected a regular file, found a FIFO"},
      {{"--screenshot", f}, "--screenshot: " + f + ": expected a regular file, found a FIFO"},
      {{"--screenshot-at", "0:" + f}, "--screenshot-at: " + f + ": expected a regular file, found a FIFO"},
      {{"--backend", "null", "--log", "/dev/null"}, "found a character device"},
      {{"--backend", "null", "--log", (dir / "directory").string()}, "found a directory"},
  };
  for (const auto& [args, message] : cases) {
    std::vector<std::string> all = args;
    all.insert(all.end(), {"--headless", "--data", DATA, "--frames", "2", "--size", "32x18"});
    Result r;
    // `r` is filled on another thread; WithoutBlockingOn waits for that call to end before it
    // returns, so the reads below come after the write.
    test::WithoutBlockingOn(fifo, [&] { r = RunArgs(all); });
    EXPECT_EQ(r.code, ShowroomExit::BAD_ARGUMENTS) << args[1] << ": " << r.err;
    EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
  }
  struct stat st {};
  ASSERT_EQ(::stat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// One file given to two outputs, or to an output and an input, would destroy one of them.
TEST(ShowroomRunTest, OutputsMayNotShareAFileWithEachOtherOrAnInput) {
  fs::path dir = TempDir("shared");
  const std::string script = (dir / "copy.input").string();
  // A copy takes the risk: were the refusal to fail, --log would empty this file and not the
  // script in the test data.
  fs::copy_file(DATA + "/orbit.input", script);
  const std::string a = (dir / "a").string();
  // The second row spells the same file as dir/./a, which a comparison of the bare texts would
  // miss; it also gives --prefs first, yet the message keeps the order --log, --prefs. Frames 1
  // and 2 both lie within the three frames of the run, so the screenshot row cannot be refused for
  // a frame never reached.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--backend", "null", "--log", a, "--prefs", a}, "--log and --prefs: both write"},
      {{"--backend", "null", "--prefs", a, "--log", (dir / "." / "a").string()}, "--log and --prefs: both write"},
      {{"--screenshot-at", "1:" + a, "--screenshot-at", "2:" + a}, "--screenshot-at and --screenshot-at"},
      {{"--screenshot", a, "--log", a}, "--log and --screenshot"},
      {{"--backend", "null", "--input", script, "--log", script}, "--log: '" + script + "' is the file given to --input"},
  };
  for (const auto& [args, message] : cases) {
    std::vector<std::string> all = args;
    all.insert(all.end(), {"--headless", "--data", DATA, "--frames", "3"});
    auto r = RunArgs(all);
    EXPECT_EQ(r.code, ShowroomExit::BAD_ARGUMENTS) << r.err;
    EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
  }
  EXPECT_EQ(ReadFile(script), ReadFile(DATA + "/orbit.input"));  // the script was never truncated
}

TEST(ShowroomRunTest, LogWriteFailureFailsTheRunWithAMessage) {
  fs::path dir = TempDir("logfull");
  const std::string log = (dir / "run.log").string();
  Result r;
  {
    test::FileSizeLimit limit(10);  // less than the run's one line: the disk is "full"
    r = RunArgs({"--backend", "null", "--headless", "--frames", "3", "--data", DATA, "--log", log});
  }
  // The lost log lines alone turn the result into FAILURE. It is not BAD_ARGUMENTS, since the path
  // of a file still to be made passes the look before the run.
  EXPECT_EQ(r.code, ShowroomExit::FAILURE) << r.err;
  EXPECT_NE(r.err.find("--log: log lines lost: " + log + ": cannot write: File too large"), std::string::npos) << r.err;
}

TEST(ShowroomRunTest, LogMayGoToATerminal) {
  test::PseudoTerminal terminal;
  if (!terminal.ok()) GTEST_SKIP() << "no pseudo-terminal";
  auto r = RunArgs({"--backend", "null", "--headless", "--frames", "2", "--data", DATA, "--log", terminal.path()});
  EXPECT_EQ(r.code, ShowroomExit::OK) << r.err;
  // Read() takes only what has already arrived, so it must follow the run. The terminal object
  // holds its own end open, which keeps the terminal up after the run has closed its log.
  EXPECT_NE(terminal.Read().find("Showroom ran 2 frames"), std::string::npos);
}

TEST(ShowroomRunTest, WithoutADisplayFilamentSaysWhatIsMissing) {
  {
    DisplayScope noDisplay(std::nullopt);
    for (auto args : {std::vector<std::string>{"--headless"}, std::vector<std::string>{}}) {
      args.insert(args.end(), {"--data", DATA, "--frames", "1", "--size", "160x90"});
      auto r = RunArgs(args);
      EXPECT_EQ(r.code, ShowroomExit::FAILURE);
      EXPECT_NE(r.err.find("DISPLAY is not set"), std::string::npos) << r.err;
      EXPECT_NE(r.err.find("xvfb-run"), std::string::npos) << r.err;
      EXPECT_NE(r.err.find("--backend null"), std::string::npos) << r.err;
    }
  }
  {
    // Here DISPLAY is set but leads nowhere, so the message must name the display and not say that
    // it is missing. The block above has ended by now, so this scope saves the value the test
    // began with.
    DisplayScope badDisplay(std::string(":9999"));
    auto r = RunArgs({"--headless", "--data", DATA, "--frames", "1"});
    EXPECT_EQ(r.code, ShowroomExit::FAILURE);
    EXPECT_NE(r.err.find("cannot open X display ':9999'"), std::string::npos) << r.err;
  }
}

// Points DISPLAY at the Xvfb server of the base class for the length of each test, and skips the
// test where the server does not run.
class ShowroomPixelsTest : public test::XvfbSuite<> {
 protected:
  void SetUp() override {
    if (!xvfb_->IsRunning()) GTEST_SKIP() << "no Xvfb: " << xvfb_->GetError();
    display_.emplace(xvfb_->GetDisplay());
  }
  // Runs after a skip in SetUp as well; resetting an empty optional then does nothing.
  void TearDown() override { display_.reset(); }

  std::optional<DisplayScope> display_;
};

TEST_F(ShowroomPixelsTest, HeadlessWritesScreenshotsAtFramesAndOfTheLastFrame) {
  fs::path dir = TempDir("shots");
  auto r = RunArgs({"--headless", "--data", DATA, "--size", "160x90", "--frames", "4", "--fixed-dt", "0.02",
                "--screenshot-at", "1:" + (dir / "one.png").string(), "--screenshot",
                (dir / "sub" / "last.png").string()});
  ASSERT_EQ(r.code, ShowroomExit::OK) << r.err;
  // TempDir made no "sub" folder, so finding the second picture also shows that the run creates
  // missing folders.
  for (const char* name : {"one.png", "sub/last.png"}) {
    auto img = LoadPng(dir / name);
    ASSERT_TRUE(img) << name;
    EXPECT_EQ(img->width, 160);
    EXPECT_EQ(img->height, 90);
  }
}

TEST_F(ShowroomPixelsTest, HeadlessRunLastsUntilItsLatestScreenshot) {
  fs::path dir = TempDir("late");
  // Past the default 60 frames of a headless run without --frames.
  auto r = RunArgs({"--headless", "--data", DATA, "--size", "32x18", "--fixed-dt", "0.02", "--screenshot-at",
                    "70:" + (dir / "late.png").string(), "--log", (dir / "run.log").string()});
  ASSERT_EQ(r.code, ShowroomExit::OK) << r.err;
  EXPECT_TRUE(fs::is_regular_file(dir / "late.png"));
  // Frame numbers start at 0, so reaching frame 70 takes 71 frames.
  EXPECT_NE(ReadFile(dir / "run.log").find("Showroom ran 71 frames"), std::string::npos);
}

TEST_F(ShowroomPixelsTest, ModelIsFramedByTheCamera) {
  fs::path dir = TempDir("model");
  auto r = RunArgs({"--headless", "--data", SHOWROOM_DATA_DIR, "--model", std::string(SHOWROOM_DATA_DIR) + "/cars/testcar/testcar.glb",
                "--size", "160x90", "--frames", "4", "--screenshot", (dir / "car.png").string()});
  ASSERT_EQ(r.code, ShowroomExit::OK) << r.err;
  auto img = LoadPng(dir / "car.png");
  ASSERT_TRUE(img);
  // The car fills the middle; the corners show the environment, which differs from it.
  glm::ivec4 centre = img->At(80, 45), corner = img->At(2, 2);
  int diff = std::abs(centre.x - corner.x) + std::abs(centre.y - corner.y) + std::abs(centre.z - corner.z);
  EXPECT_GT(diff, 30) << "centre " << centre.x << "," << centre.y << "," << centre.z;
}

// A square facing the camera: grey of its own, red or blue through its two variants.
fs::path WriteVariantSquare(const fs::path& dir) {
  // Four corners of three floats are 48 bytes and six 16-bit indices are 12, together 60: the byte
  // lengths and the offset in the JSON below repeat these numbers and must change with them.
  const float pos[] = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
  const uint16_t idx[] = {0, 1, 2, 0, 2, 3};
  std::ofstream bin(dir / "square.bin", std::ios::binary);
  bin.write(reinterpret_cast<const char*>(pos), sizeof pos);
  bin.write(reinterpret_cast<const char*>(idx), sizeof idx);
  bin.close();
  // Variant "Red" is index 0 and maps to material 1, "Blue" is index 1 and maps to material 2;
  // material 0, the grey, shows when no variant is chosen. The file's name matters too: the tests
  // below encode configuration codes for "square.gltf".
  std::ofstream(dir / "square.gltf") << R"({
    "asset": {"version": "2.0"},
    "extensionsUsed": ["KHR_materials_variants"],
    "extensions": {"KHR_materials_variants": {"variants": [{"name": "Red"}, {"name": "Blue"}]}},
    "buffers": [{"uri": "square.bin", "byteLength": 60}],
    "bufferViews": [{"buffer": 0, "byteLength": 48}, {"buffer": 0, "byteOffset": 48, "byteLength": 12}],
    "accessors": [{"bufferView": 0, "count": 4, "type": "VEC3", "componentType": 5126, "min": [-1, -1, 0], "max": [1, 1, 0]},
                  {"bufferView": 1, "count": 6, "type": "SCALAR", "componentType": 5123}],
    "materials": [{"name": "Grey", "pbrMetallicRoughness": {"baseColorFactor": [0.5, 0.5, 0.5, 1], "metallicFactor": 0}, "doubleSided": true},
                  {"name": "RedPaint", "pbrMetallicRoughness": {"baseColorFactor": [1, 0, 0, 1], "metallicFactor": 0}, "doubleSided": true},
                  {"name": "BluePaint", "pbrMetallicRoughness": {"baseColorFactor": [0, 0, 1, 1], "metallicFactor": 0}, "doubleSided": true}],
    "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1, "material": 0,
      "extensions": {"KHR_materials_variants": {"mappings": [{"material": 1, "variants": [0]}, {"material": 2, "variants": [1]}]}}}]}],
    "nodes": [{"mesh": 0}],
    "scenes": [{"nodes": [0]}]
  })";
  return dir / "square.gltf";
}

TEST(ShowroomRunTest, VariantOfAModelIsCheckedByName) {
  fs::path dir = TempDir("variants");
  const std::string model = WriteVariantSquare(dir).string();
  // A wrong name comes to light only once the model's variants are known, yet it counts as a bad
  // argument and not as a data error.
  auto unknown = RunArgs({"--backend", "null", "--headless", "--frames", "1", "--data", DATA, "--model", model, "--variant", "Green"});
  // The model's own materials are an option of the menu, not a variant: never listed, not taken.
  auto original = RunArgs({"--backend", "null", "--headless", "--frames", "1", "--data", DATA, "--model", model, "--variant", "Original"});
  EXPECT_EQ(original.code, ShowroomExit::BAD_ARGUMENTS);
  EXPECT_NE(original.err.find("has no variant \"Original\"; its variants: \"Red\", \"Blue\"\n"), std::string::npos) << original.err;
  EXPECT_EQ(unknown.code, ShowroomExit::BAD_ARGUMENTS);
  EXPECT_NE(unknown.err.find("square.gltf has no variant \"Green\"; its variants: \"Red\", \"Blue\""), std::string::npos) << unknown.err;

  auto none = RunArgs({"--backend", "null", "--headless", "--frames", "1", "--data", SHOWROOM_DATA_DIR, "--model",
                       std::string(SHOWROOM_DATA_DIR) + "/cars/testcar/testcar.glb", "--variant", "Red"});
  EXPECT_EQ(none.code, ShowroomExit::BAD_ARGUMENTS);
  EXPECT_NE(none.err.find("testcar.glb has no material variants"), std::string::npos) << none.err;

  auto good = RunArgs({"--backend", "null", "--headless", "--frames", "1", "--data", DATA, "--model", model, "--variant", "Blue",
                       "--log", (dir / "blue.log").string()});
  ASSERT_EQ(good.code, ShowroomExit::OK) << good.err;
  EXPECT_NE(ReadFile(dir / "blue.log").find("Model variants offered as exterior colours: Red, Blue; starting with Blue"),
            std::string::npos);
  auto own = RunArgs({"--backend", "null", "--headless", "--frames", "1", "--data", DATA, "--model", model,
                      "--log", (dir / "own.log").string()});
  ASSERT_EQ(own.code, ShowroomExit::OK) << own.err;
  EXPECT_NE(ReadFile(dir / "own.log").find("Red, Blue; the model's own materials shown"), std::string::npos);
}

// --model opens the model scene of the data folder (the menu's); a data folder without it still
// shows the model, alone, with its variants and code.
TEST(ShowroomRunTest, ModelOpensInTheModelSceneOrAloneWhereTheDataHasNone) {
  fs::path dir = TempDir("model-scene");
  const std::string model = WriteVariantSquare(dir).string();
  for (const std::string& data : {std::string(SHOWROOM_DATA_DIR), DATA}) {
    SCOPED_TRACE(data);
    const fs::path log = dir / "run.log";
    auto r = RunArgs({"--backend", "null", "--headless", "--frames", "5", "--data", data, "--model", model, "--variant", "Blue",
                      "--log", log.string()});
    ASSERT_EQ(r.code, ShowroomExit::OK) << r.err;
    const std::string lines = ReadFile(log);
    const bool alone = data == DATA;
    // Compared with `alone`, so the note has to be there for the test data and has to be absent
    // for the shipped data.
    EXPECT_EQ(lines.find("No scenes/model.scene.json in " + DATA + ": the model is shown without the menu") != std::string::npos, alone)
        << lines;
    EXPECT_NE(lines.find("Model variants offered as exterior colours: Red, Blue; starting with Blue"), std::string::npos) << lines;
    const std::string blue = ConfigurationCode::Encode("square.gltf", {{"CAR_EXTERIOR_COLOR", "Blue"}});
    EXPECT_NE(lines.find("Configuration code of square.gltf: " + blue), std::string::npos) << lines;
  }
}

TEST_F(ShowroomPixelsTest, ModelStartsWithTheVariantAsked) {
  fs::path dir = TempDir("variant-pixels");
  const std::string model = WriteVariantSquare(dir).string();
  std::map<std::string, glm::ivec4> centre;
  for (std::string v : {"Red", "Blue", ""}) {
    const fs::path shot = dir / ((v.empty() ? "own" : v) + ".png");
    // The shipped data: its studio light shows the colours whichever way the square faces the sun.
    std::vector<std::string> args = {"--headless", "--data", SHOWROOM_DATA_DIR, "--model", model, "--size", "64x36", "--frames", "4",
                                     "--screenshot", shot.string()};
    if (!v.empty()) args.insert(args.end(), {"--variant", v});
    auto r = RunArgs(args);
    ASSERT_EQ(r.code, ShowroomExit::OK) << v << ": " << r.err;
    auto img = LoadPng(shot);
    ASSERT_TRUE(img);
    centre[v] = img->At(32, 18);
  }
  // The margins leave room for light and shading: a colour must lead by more than 40, while grey
  // keeps red and blue within 20 of each other.
  EXPECT_GT(centre["Red"].x, centre["Red"].z + 40) << centre["Red"].x << "," << centre["Red"].z;
  EXPECT_GT(centre["Blue"].z, centre["Blue"].x + 40) << centre["Blue"].x << "," << centre["Blue"].z;
  EXPECT_LT(std::abs(centre[""].x - centre[""].z), 20) << centre[""].x << "," << centre[""].z;
}

// --config on a --model car: its variants are its exterior colours, so a code picks one; the code
// of the car as it then stands is logged. A code of another car keeps the model's own materials.
TEST_F(ShowroomPixelsTest, ModelStartsWithTheConfigurationOfACode) {
  fs::path dir = TempDir("config-pixels");
  const std::string model = WriteVariantSquare(dir).string();
  const std::string blue = ConfigurationCode::Encode("square.gltf", {{"CAR_EXTERIOR_COLOR", "Blue"}});
  const std::string other = ConfigurationCode::Encode("other.glb", {{"CAR_EXTERIOR_COLOR", "Blue"}});
  // Without a variant the car stands on its original option, which its code names.
  const std::string ownCode = ConfigurationCode::Encode("square.gltf", {{"CAR_EXTERIOR_COLOR", "Original"}});
  // BLUE wants blue clearly ahead of red, NOT_BLUE only rules that out, and GREY adds to NOT_BLUE
  // that red and blue lie close together.
  enum Shade { BLUE, NOT_BLUE, GREY };
  struct Case {
    std::vector<std::string> extra;
    std::string log;  // a line the run writes
    Shade shade;
  };
  // Where --variant and --config disagree, the code wins: "Red" with the blue code ends up blue. A
  // code for another car, or one that cannot be read, is logged and the run still ends with OK. In
  // "not-a-code!" the '!' is the eleventh character, counted from 1, hence "place 11".
  const std::vector<Case> cases = {
      {{"--config", blue}, "Configuration code of square.gltf: " + blue, BLUE},
      {{"--variant", "Red", "--config", blue}, "applied to square.gltf: 1 of 1 options", BLUE},
      {{"--config", other}, "is for another car, not square.gltf; the default configuration is kept", NOT_BLUE},
      {{"--config", "not-a-code!"}, "refused: '!' at place 11 is not a code character", NOT_BLUE},
      {{}, "Configuration code of square.gltf: " + ownCode, GREY},
      // The original's code takes a car started on a variant back to the model's own grey.
      {{"--variant", "Red", "--config", ownCode}, "applied to square.gltf: 1 of 1 options", GREY},
      {{"--variant", "Blue", "--config", ownCode}, "Configuration code of square.gltf: " + ownCode, GREY},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.log);
    // Each case gets its own number, raised only after both names are made, so that a picture left
    // by an earlier case cannot stand in for a missing one.
    const fs::path shot = dir / ("shot" + std::to_string(n) + ".png");
    const fs::path log = dir / ("run" + std::to_string(n++) + ".log");
    std::vector<std::string> args = {"--headless", "--data", SHOWROOM_DATA_DIR, "--model", model, "--size", "64x36", "--frames", "4",
                                     "--screenshot", shot.string(), "--log", log.string()};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    auto r = RunArgs(args);
    ASSERT_EQ(r.code, ShowroomExit::OK) << r.err;
    EXPECT_NE(ReadFile(log).find(c.log), std::string::npos) << ReadFile(log);
    auto img = LoadPng(shot);
    ASSERT_TRUE(img);
    const glm::ivec4 centre = img->At(32, 18);
    // With red at 100, blue passes as BLUE from 141 and as not blue up to 119; values between
    // satisfy neither.
    if (c.shade == BLUE) EXPECT_GT(centre.z, centre.x + 40) << centre.x << "," << centre.z;
    else EXPECT_LT(centre.z, centre.x + 20) << centre.x << "," << centre.z;
    if (c.shade == GREY) EXPECT_LT(std::abs(centre.x - centre.z), 20) << centre.x << "," << centre.z;
  }
}

// --config on the main scene: the code a run logs for its car starts another run with that
// configuration; the same code with its check character changed is refused and the run goes on.
TEST(ShowroomRunTest, MainSceneStartsWithTheConfigurationOfACode) {
  fs::path dir = TempDir("config-main");
  std::ofstream(dir / "prefs.json") << R"({ "REGION": "EU" })";
  auto run = [&](const std::string& name, std::vector<std::string> extra) {
    std::vector<std::string> args = {"--backend", "null", "--headless", "--frames", "5", "--data", SHOWROOM_DATA_DIR, "--prefs",
                                     (dir / "prefs.json").string(), "--log", (dir / (name + ".log")).string()};
    args.insert(args.end(), extra.begin(), extra.end());
    auto r = RunArgs(args);
    EXPECT_EQ(r.code, ShowroomExit::OK) << r.err;
    return ReadFile(dir / (name + ".log"));
  };
  const std::string first = run("first", {});
  const std::string marker = "Configuration code of ";
  const auto at = first.find(marker);
  ASSERT_NE(at, std::string::npos) << first;
  // Cuts out the rest of the line after the marker. From "Configuration code of X: C" it leaves
  // "X: C", which the next line splits at the first ": " into car X and code C.
  const std::string rest = first.substr(at + marker.size(), first.find('\n', at) - at - marker.size());
  const std::string car = rest.substr(0, rest.find(": ")), code = rest.substr(rest.find(": ") + 2);
  std::string error;
  auto content = ConfigurationCode::Parse(code, error);
  ASSERT_TRUE(content) << error;
  EXPECT_EQ(content->car, ConfigurationCode::CarHash(car));
  const std::string n = std::to_string(content->presets.size());

  const std::string again = run("again", {"--config", code});
  EXPECT_NE(again.find("Configuration code \"" + code + "\" applied to " + car + ": " + n + " of " + n + " options"),
            std::string::npos)
      << again;
  EXPECT_NE(again.find(marker + car + ": " + code), std::string::npos) << again;

  std::string typo = code;
  // Swaps the last character for '1' if it is '0' and for '0' otherwise, so the result differs
  // from the code in every case, and in that place alone.
  typo.back() = typo.back() == '0' ? '1' : '0';
  const std::string bad = run("bad", {"--config", typo});
  EXPECT_NE(bad.find("Configuration code \"" + typo + "\" refused: the check character does not match"), std::string::npos)
      << bad;

  // An empty code is a bad argument and stops the run, while a code that does not fit is only
  // logged. No --data is needed, since parsing fails first.
  auto empty = RunArgs({"--backend", "null", "--headless", "--frames", "1", "--config", ""});
  EXPECT_EQ(empty.code, ShowroomExit::BAD_ARGUMENTS);
  EXPECT_NE(empty.err.find("--config: expected a configuration code, got an empty value"), std::string::npos) << empty.err;
}

TEST_F(ShowroomPixelsTest, UnwritableScreenshotFailsWithAMessage) {
  fs::path dir = TempDir("unwritable");
  std::ofstream(dir / "file") << "x";  // a file where a directory would have to be
  auto r = RunArgs({"--headless", "--data", DATA, "--size", "160x90", "--frames", "1", "--screenshot",
                (dir / "file" / "a.png").string()});
  // The look before the run lets this path pass, as it finds no file there; only the opening
  // fails, so the exit code is FAILURE and not BAD_ARGUMENTS.
  EXPECT_EQ(r.code, ShowroomExit::FAILURE);
  EXPECT_NE(r.err.find("a.png"), std::string::npos) << r.err;
}

TEST_F(ShowroomPixelsTest, ScreenshotWriteFailureFailsTheRunAndLeavesNoHalfFile) {
  fs::path dir = TempDir("shotfull");
  Result r;
  {
    test::FileSizeLimit limit(200);  // far less than a 160x90 PNG
    r = RunArgs({"--headless", "--data", DATA, "--size", "160x90", "--frames", "2", "--screenshot-at",
                 "0:" + (dir / "first.png").string(), "--screenshot", (dir / "last.png").string()});
  }
  EXPECT_EQ(r.code, ShowroomExit::FAILURE) << r.err;
  // The two frames are 0 and 1: one screenshot is of frame 0, the other of the last frame. The
  // count of 2 shows that the run goes on after the first failure and reports both.
  EXPECT_NE(r.err.find("2 screenshot(s) not written"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("first.png: cannot write: File too large"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir / "first.png"));
  EXPECT_FALSE(fs::exists(dir / "last.png"));
}

}  // namespace
}  // namespace showroom
