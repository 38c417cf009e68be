/*
 * Checks the audio system as a whole: how it picks an output, how it behaves without one, and what
 * it mixes. The output tests reset the shared AudioSystem, choose a device by call or by
 * environment variable, step frames and count warnings. The mixing tests switch to capture, step
 * frames and compare the loudness of stretches of the interleaved stereo buffer with Rms. Sources
 * must keep their state and time whether or not anything can be heard.
 */
#include "engine/audio/AudioSystem.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "tests/engine/audio/AudioFixture.h"

namespace showroom {
namespace {

using test::AudioTest;
using test::Rms;

// Sets an environment variable for one test and puts the old value back.
class EnvScope {
 public:
  // Keeps only the pointer to the name, so the name must outlive the scope; the callers pass
  // literals. A null value removes the variable for the duration.
  EnvScope(const char* name, const char* value) : name_(name) {
    // The old value is copied into a string first, since the pointer from getenv may no longer be
    // valid once setenv has run.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~EnvScope() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  // Empty when the variable was not set before, so the destructor can tell that apart from a
  // variable set to an empty text.
  std::optional<std::string> old_;
};

size_t AudioWarnings(const LogCapture& log) {
  size_t n = 0;
  for (const std::string& line : log.Lines(LogLevel::Warning))
    if (line.find("No audio output") != std::string::npos) ++n;
  return n;
}

TEST_F(AudioTest, MissingOutputWarnsOnceAndSourcesKeepTheirStateAndTime) {
  AudioSystem::Get().Reset();
  AudioSystem::Get().UseOutput("showroom-test-no-such-device");
  AudioSource* a = Source(Clip(2.f), true);
  AudioSource* b = Source(Clip(0.25f), true);
  h.Step(5);
  // Two sources started and five frames ran, yet the failed output is reported once, not per
  // source or per frame.
  EXPECT_EQ(AudioWarnings(h.log()), 1u) << "one line for the whole run";
  EXPECT_NE(h.log().Lines(LogLevel::Warning)[0].find("showroom-test-no-such-device"), std::string::npos);
  EXPECT_FALSE(AudioSystem::Get().device().Audible());
  EXPECT_TRUE(a->isPlaying());
  // Five steps of 0.1 s give 0.5 even though nothing is audible. The 0.25 s clip of the other
  // source ran out in the third step.
  EXPECT_NEAR(a->time(), 0.5f, 1e-4f);
  EXPECT_FALSE(b->isPlaying()) << "a short clip still ends";

  // Choosing the same output again (a new scene, say) tries again but does not repeat the line.
  AudioSystem::Get().UseOutput("showroom-test-no-such-device");
  Source(Clip(1.f), true);
  h.Step(3);
  EXPECT_EQ(AudioWarnings(h.log()), 1u);
  EXPECT_TRUE(a->isPlaying());
  // Time runs on from 0.5 by three more steps; choosing the output again neither stops nor rewinds
  // a playing source.
  EXPECT_NEAR(a->time(), 0.8f, 1e-4f);
  EXPECT_TRUE(h.log().Lines(LogLevel::Error).empty());
}

TEST_F(AudioTest, EnvironmentChoosesSilenceOrAnotherDevice) {
  {
    // The variable is set before Reset, so the system finds it whenever it next chooses an output.
    // The inner block ends the scope before the second case sets its own value.
    EnvScope env("SHOWROOM_AUDIO_DEVICE", "null");
    AudioSystem::Get().Reset();
    Source(Clip(1.f), true);
    h.Step(2);
    EXPECT_EQ(AudioSystem::Get().mode(), AudioSystem::Mode::Silent);
    EXPECT_TRUE(h.log().Lines(LogLevel::Warning).empty()) << "silence asked for is not a fault";
  }
  {
    EnvScope env("SHOWROOM_AUDIO_DEVICE", "showroom-env-no-such-device");
    AudioSystem::Get().Reset();
    h.Step(1);
    EXPECT_EQ(AudioWarnings(h.log()), 1u);
    EXPECT_TRUE(h.log().Contains(LogLevel::Warning, "showroom-env-no-such-device"));
  }
}

TEST_F(AudioTest, NoDeviceIsOpenedWhileNothingCanSound) {
  AudioSystem::Get().Reset();
  AudioSystem::Get().UseOutput("showroom-test-no-such-device");
  h.Step(3);
  // No source exists here, so the bad device name is never tried and cannot produce a warning.
  EXPECT_FALSE(AudioSystem::Get().IsOpen());
  EXPECT_TRUE(h.log().Lines(LogLevel::Warning).empty());
}

// Frames of 0.1 s at 22050 Hz: 2205 mixed frames each.
constexpr int RATE = 22050;
constexpr size_t PER_FRAME = 2205;

TEST_F(AudioTest, CaptureMixesTheFrameTimeEachFrameAtTheSourcesVolume) {
  AudioSystem::Get().UseCapture(RATE);
  AudioSource* s = Source(Clip(1.f, 0.5f, RATE), false, true);
  s->Play();
  h.Step(5);
  // Each mixed frame holds a left and a right sample, so five steps give 5 * 2205 * 2 = 22050
  // floats.
  ASSERT_EQ(AudioSystem::Get().Captured().size(), 5 * PER_FRAME * 2);
  s->SetVolume(0.5f);
  h.Step(5);
  s->Stop();
  h.Step(2);
  const auto& mix = AudioSystem::Get().Captured();
  ASSERT_EQ(mix.size(), 12 * PER_FRAME * 2);
  // The windows leave out the first step after each change: 1 to 4 for full volume, 6 to 9 for
  // half, and 11 alone for silence. A transition at the change therefore does not blur the
  // comparison.
  const float full = Rms(mix, PER_FRAME, 5 * PER_FRAME);
  const float half = Rms(mix, 6 * PER_FRAME, 10 * PER_FRAME);
  EXPECT_GT(full, 0.05f);
  EXPECT_NEAR(half / full, 0.5f, 0.03f);
  EXPECT_NEAR(Rms(mix, PER_FRAME, 5 * PER_FRAME, 1), full, full * 0.01f) << "an unpanned source sounds on both sides";
  EXPECT_LT(Rms(mix, 11 * PER_FRAME, 12 * PER_FRAME), full * 0.01f) << "stopped";
}

TEST_F(AudioTest, SpatialSourcesAreHeardFromTheListenersPoint) {
  AudioSystem::Get().UseCapture(RATE);
  SceneObject* ear = h.scene().CreateObject("Ear");
  ear->AddComponent<AudioListener>();
  AudioSource* right = Source(Clip(1.f, 0.5f, RATE), false, true);
  right->spatial = true;
  right->transform()->SetPosition({4, 0, 0});
  right->Play();
  h.Step(4);
  // Taken by reference and read again after each ClearCaptured below, so the later Rms calls see
  // the newly filled buffer.
  const auto& mix = AudioSystem::Get().Captured();
  const float l = Rms(mix, PER_FRAME, 4 * PER_FRAME, 0), r = Rms(mix, PER_FRAME, 4 * PER_FRAME, 1);
  EXPECT_GT(r, 2.f * l) << "a source to the right of the listener is louder on the right";

  // Turned around (looking back along -z), the listener hears it on the left.
  ear->transform()->SetEulerAngles({0, 180, 0});
  // Emptying the buffer makes the window count from the turn. Otherwise steps 1 to 3 would still
  // be those heard before it.
  AudioSystem::Get().ClearCaptured();
  h.Step(4);
  const float l2 = Rms(mix, PER_FRAME, 4 * PER_FRAME, 0), r2 = Rms(mix, PER_FRAME, 4 * PER_FRAME, 1);
  EXPECT_GT(l2, 2.f * r2);

  // Without an enabled listener the main camera hears; this one looks along +z again.
  ear->SetActive(false);
  SceneObject* cam = h.scene().CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>();
  AudioSystem::Get().ClearCaptured();
  h.Step(4);
  EXPECT_GT(Rms(mix, PER_FRAME, 4 * PER_FRAME, 1), 2.f * Rms(mix, PER_FRAME, 4 * PER_FRAME, 0));
  cam->transform()->SetEulerAngles({0, 180, 0});
  AudioSystem::Get().ClearCaptured();
  h.Step(4);
  EXPECT_GT(Rms(mix, PER_FRAME, 4 * PER_FRAME, 0), 2.f * Rms(mix, PER_FRAME, 4 * PER_FRAME, 1));
}

TEST_F(AudioTest, CaptureIsWrittenAsAWaveFileThatReadsBack) {
  AudioSystem::Get().UseCapture(RATE);
  Source(Clip(1.f, 0.5f, RATE), true);
  h.Step(3);
  // The process id in the name keeps test processes running at the same time from writing to the
  // same file.
  const std::string path = (std::filesystem::temp_directory_path() / ("showroom-capture-" + std::to_string(getpid()) + ".wav")).string();
  std::string error;
  ASSERT_TRUE(AudioSystem::Get().WriteCaptured(path, error)) << error;
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string bytes = ss.str();
  std::filesystem::remove(path);
  DecodedAudio back;
  ASSERT_TRUE(DecodeWav({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, back, error)) << error;
  EXPECT_EQ(back.channels, 2);
  EXPECT_EQ(back.frequency, RATE);
  // Samples are counted over both channels: 3 * 2205 * 2 = 13230.
  EXPECT_EQ(back.samples.size(), 3 * PER_FRAME * 2);
  EXPECT_FALSE(AudioSystem::Get().WriteCaptured("/nonexistent-dir/x.wav", error));
}

}  // namespace
}  // namespace showroom
