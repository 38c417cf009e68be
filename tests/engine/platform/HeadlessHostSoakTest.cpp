// Long runs of the headless host on the real backend with no input: whatever a frame leaves
// behind (GUI geometry, queued backend work) must not pile up until the run dies.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/main/ShowroomRun.h"
#include "tests/engine/render/filament/XvfbSuite.h"

namespace showroom {
namespace {

namespace fs = std::filesystem;

constexpr int SOAK_FRAMES = 10000;

class HeadlessHostSoakTest : public test::XvfbSuite<> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(xvfb_->IsRunning()) << xvfb_->GetError();
    if (const char* old = std::getenv("DISPLAY")) oldDisplay_ = old;
    setenv("DISPLAY", xvfb_->GetDisplay().c_str(), 1);
  }
  void TearDown() override {
    if (oldDisplay_) setenv("DISPLAY", oldDisplay_->c_str(), 1);
    else unsetenv("DISPLAY");
  }

  // Runs one scene for SOAK_FRAMES frames and returns the log.
  std::string Soak(const std::string& scene) {
    fs::path dir = fs::temp_directory_path() / ("showroom_soak_" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::path log = dir / (fs::path(scene).stem().string() + ".log");
    std::ostringstream out, err;
    int code = RunShowroom({"--headless", "--data", SHOWROOM_DATA_DIR, "--scene", scene, "--size", "64x36",
                            "--fixed-dt", "0.02", "--frames", std::to_string(SOAK_FRAMES), "--log", log.string(),
                            "--prefs", (dir / "prefs.json").string()},
                           out, err);
    EXPECT_EQ(code, 0) << err.str();
    std::ifstream in(log);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    fs::remove_all(dir);
    return text;
  }

  std::optional<std::string> oldDisplay_;
};

TEST_F(HeadlessHostSoakTest, UiDemoRunsTenThousandFrames) {
  std::string log = Soak("scenes/ui-demo.scene.json");
  EXPECT_NE(log.find("Showroom ran " + std::to_string(SOAK_FRAMES) + " frames"), std::string::npos) << log;
}

TEST_F(HeadlessHostSoakTest, MainSceneRunsTenThousandFrames) {
  std::string log = Soak("scenes/main.scene.json");
  EXPECT_NE(log.find("Showroom ran " + std::to_string(SOAK_FRAMES) + " frames"), std::string::npos) << log;
}

}  // namespace
}  // namespace showroom
