/*
 * Runs the model benchmark in-process through RunShowroom, on an Xvfb display, and checks the one
 * line of JSON it prints. The fixture points DISPLAY at the test server and makes a scratch
 * directory; Bench then runs the program on one model and parses the output. Timings differ from
 * run to run, so the tests check their signs, order and sums, not exact values. A model with
 * variants gives switch figures, one without gives nulls, and an unreadable one gives an error and
 * no line.
 */
#include "engine/platform/main/ModelBench.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/platform/main/ShowroomRun.h"
#include "tests/engine/render/filament/XvfbSuite.h"

namespace showroom {
namespace {

namespace fs = std::filesystem;

// A triangle in two primitives of one mesh, three materials and two variants: "Red" maps the
// first primitive only, "Blue" both.
constexpr const char* VARIANT_GLTF = R"({
  "asset": {"version": "2.0"},
  "extensionsUsed": ["KHR_materials_variants"],
  "extensions": {"KHR_materials_variants": {"variants": [{"name": "Red"}, {"name": "Blue"}]}},
  "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0}],
  "buffers": [{"byteLength": 36, "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAA"}],
  "bufferViews": [{"buffer": 0, "byteLength": 36}],
  "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 0]}],
  "materials": [{"name": "base"}, {"name": "red", "pbrMetallicRoughness": {"baseColorFactor": [1, 0, 0, 1]}},
                {"name": "blue", "pbrMetallicRoughness": {"baseColorFactor": [0, 0, 1, 1]}}],
  "meshes": [{"primitives": [
    {"attributes": {"POSITION": 0}, "material": 0, "extensions": {"KHR_materials_variants": {"mappings": [
      {"material": 1, "variants": [0]}, {"material": 2, "variants": [1]}]}}},
    {"attributes": {"POSITION": 0}, "material": 0, "extensions": {"KHR_materials_variants": {"mappings": [
      {"material": 2, "variants": [1]}]}}}]}]
})";

// Sets DISPLAY for its lifetime and puts it back on destruction. The old value is copied, because
// the pointer from getenv may not survive setenv, and the optional tells a variable that was unset
// from one that was empty.
class DisplayScope {
 public:
  explicit DisplayScope(const std::string& value) {
    if (const char* old = std::getenv("DISPLAY")) old_ = old;
    setenv("DISPLAY", value.c_str(), 1);
  }
  ~DisplayScope() {
    if (old_) setenv("DISPLAY", old_->c_str(), 1);
    else unsetenv("DISPLAY");
  }

 private:
  std::optional<std::string> old_;
};

struct Result {
  int code;
  std::string out, err;
};

Result RunArgs(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  int code = RunShowroom(args, out, err);
  return {code, out.str(), err.str()};
}

class ModelBenchTest : public test::XvfbSuite<> {
 protected:
  void SetUp() override {
    if (!xvfb_->IsRunning()) GTEST_SKIP() << "no Xvfb: " << xvfb_->GetError();
    display_.emplace(xvfb_->GetDisplay());
    // The process id keeps test processes running side by side out of each other's files.
    dir_ = fs::temp_directory_path() / ("showroom_bench_test_" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  // Also runs after a skipped SetUp, when display_ and dir_ are still empty: reset then does
  // nothing, and removing an empty path deletes nothing. The error code overload reports failures
  // without throwing.
  void TearDown() override {
    display_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // Runs the bench on a file and parses its one output line.
  nlohmann::json Bench(const std::string& file) {
    auto r = RunArgs({"--bench-model", file, "--data", SHOWROOM_DATA_DIR, "--size", "64x36"});
    EXPECT_EQ(r.code, ShowroomExit::OK) << r.err;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    // With exceptions off, bad JSON comes back as a discarded value, which the callers' is_object
    // check catches.
    return nlohmann::json::parse(r.out, nullptr, false);
  }

  std::optional<DisplayScope> display_;
  fs::path dir_;
};

TEST_F(ModelBenchTest, VariantModelGivesEveryFigure) {
  const fs::path file = dir_ / "variants.gltf";
  // The temporary stream is destroyed at the end of this statement, so the file is written and
  // closed before the bench reads it.
  std::ofstream(file) << VARIANT_GLTF;
  nlohmann::json line = Bench(file.string());
  ASSERT_TRUE(line.is_object());
  EXPECT_EQ(line["variants"], 2);
  EXPECT_EQ(line["switched_renderers"], 1);  // one renderer holds both primitives
  EXPECT_EQ(line["size"], "64x36");
  EXPECT_EQ(line["frames"], ModelBench::FRAMES);
  EXPECT_EQ(line["switches"], ModelBench::SWITCHES);
  EXPECT_EQ(line["memory_switches"], ModelBench::MEMORY_SWITCHES);
  const double load = line["load_ms"], parse = line["parse_ms"], first = line["first_frame_ms"];
  EXPECT_GT(first, 0.0);
  // The tolerance grows with the load time: for a load of 500 ms it is about 0.0005 ms.
  EXPECT_NEAR(load, parse + first, 1e-6 * load + 1e-9);
  EXPECT_GT(double(line["frame_ms_median"]), 0.0);
  const double cpu = line["switch_cpu_ms"], median = line["switch_ms_median"], p95 = line["switch_ms_p95"];
  EXPECT_GT(cpu, 0.0);
  EXPECT_GT(median, cpu);  // a switch's figure includes its drawn frame
  EXPECT_GE(p95, median);
  EXPECT_GE(double(line["switch_ms_max"]), p95);
  EXPECT_TRUE(line["rss_growth_bytes"].is_number_integer());
}

TEST_F(ModelBenchTest, ModelWithoutVariantsHasNoSwitchFigures) {
  nlohmann::json line = Bench(std::string(SHOWROOM_DATA_DIR) + "/cars/testcar/testcar.glb");
  ASSERT_TRUE(line.is_object());
  EXPECT_EQ(line["variants"], 0);
  EXPECT_GT(double(line["load_ms"]), 0.0);
  EXPECT_GT(double(line["frame_ms_median"]), 0.0);
  // Null marks a figure that was not measured, where 0 would read as an instant switch.
  EXPECT_TRUE(line["switch_ms_median"].is_null());
  EXPECT_TRUE(line["switch_cpu_ms"].is_null());
  EXPECT_TRUE(line["rss_growth_bytes"].is_null());
}

TEST_F(ModelBenchTest, UnreadableModelIsADataErrorWithNoLine) {
  // The directory exists, but this file was never written to it.
  auto r = RunArgs({"--bench-model", (dir_ / "none.glb").string(), "--data", SHOWROOM_DATA_DIR, "--size", "64x36"});
  EXPECT_EQ(r.code, ShowroomExit::DATA_ERROR);
  EXPECT_NE(r.err.find("cannot load model"), std::string::npos) << r.err;
  EXPECT_TRUE(r.out.empty()) << r.out;
}

}  // namespace
}  // namespace showroom
