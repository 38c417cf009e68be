/*
 * Runs the whole program inside the test process on a small data folder written for it, with an
 * audio device name that does not exist. The run writes a log, which is then searched for the
 * frame count, warnings and errors. Environment and folder are put back before anything is
 * checked, so a failed expectation leaves nothing behind.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/platform/main/ShowroomRun.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace showroom {
namespace {

namespace fs = std::filesystem;
using namespace showroom::test;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

size_t CountLines(const std::string& text, const std::string& prefix) {
  size_t n = 0;
  std::istringstream in(text);
  // Searching backwards from position 0 can match only at the start of the line, so the prefix
  // further along does not count.
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) ++n;
  return n;
}

// The program on a machine without a sound card: a scene with two playing speakers runs to its
// end, and the log has exactly one warning, the one about the missing output.
TEST(AudioRunTest, RunWithoutAudioDeviceStartsAndWarnsOnce) {
  // The process id keeps test processes running side by side out of each other's folder; leftovers
  // under the same id are removed first.
  const fs::path dir = fs::temp_directory_path() / ("showroom-audio-run-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data/scenes");
  fs::create_directories(dir / "data/sounds");
  fs::copy(fs::path(SHOWROOM_DATA_DIR) / "fonts", dir / "data/fonts", fs::copy_options::recursive);
  std::ofstream(dir / "data/sounds/hum.wav", std::ios::binary) << MakeWav(1, 1, 8000, 16, Pcm16(Sine(8000, 0.5f, 100.f)));
  std::ofstream(dir / "data/scenes.json") << R"({ "scenes": ["scenes/speakers.scene.json"] })";
  std::ofstream(dir / "data/scenes/speakers.scene.json") << R"({ "objects": [
    { "id": 1, "name": "Main Camera", "tag": "MainCamera", "components": [ { "type": "Camera" } ] },
    { "id": 2, "name": "Hum", "components": [
      { "type": "AudioSource", "fields": { "clip": "sounds/hum.wav", "loop": true, "playOnAwake": true } } ] },
    { "id": 3, "name": "Beep", "components": [
      { "type": "AudioSource", "fields": { "clip": "sounds/hum.wav", "volume": 0.5, "playOnAwake": true } } ] } ] })";
  const char* old = std::getenv("SHOWROOM_AUDIO_DEVICE");
  // Copied into a string, because the pointer from getenv may no longer be valid after setenv.
  std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  // With this name a machine that has a sound card takes the path without output as well.
  setenv("SHOWROOM_AUDIO_DEVICE", "showroom-run-no-such-device", 1);
  std::ostringstream out, err;
  const int code = RunShowroom({"--backend", "null", "--headless", "--frames", "20", "--data", (dir / "data").string(),
                                "--scene", "scenes/speakers.scene.json", "--log", (dir / "run.log").string()},
                               out, err);
  if (saved) setenv("SHOWROOM_AUDIO_DEVICE", saved->c_str(), 1);
  else unsetenv("SHOWROOM_AUDIO_DEVICE");
  // Must be read before the folder is removed.
  const std::string log = ReadFile(dir / "run.log");
  fs::remove_all(dir);
  EXPECT_EQ(code, 0) << err.str();
  EXPECT_NE(log.find("Showroom ran 20 frames"), std::string::npos) << log;
  // Together with the next check this proves that the one warning is the expected one: two
  // speakers must not warn twice, nor anything else warn.
  EXPECT_EQ(CountLines(log, "warning: "), 1u) << log;
  EXPECT_EQ(CountLines(log, "warning: No audio output"), 1u) << log;
  EXPECT_EQ(CountLines(log, "error: "), 0u) << log;
}

}  // namespace
}  // namespace showroom
