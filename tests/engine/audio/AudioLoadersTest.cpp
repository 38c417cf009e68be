/*
 * Checks how audio files become clips through an AssetStore. Each test points a store at a folder,
 * registers the audio loaders where files are to be decoded, and loads by a path relative to that
 * folder. Failures must come back as an empty result with an error text that helps to find the
 * file.
 */
#include "engine/audio/AudioLoaders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/RegisterAudioTypes.h"
#include "engine/io/AssetStore.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/engine/io/TempDir.h"

namespace showroom {
namespace {

using namespace showroom::test;

// The stream is a temporary, so the file is flushed and closed when the statement ends and can be
// loaded right after.
void Write(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

TEST(AudioLoaders, WaveAndOggFilesLoadAsClips) {
  RegisterAudioTypes();
  TempDir dir;
  Write(dir.path() / "beep.wav", MakeWav(1, 1, 8000, 16, Pcm16(Sine(8000, 0.5f, 400.f))));
  std::filesystem::copy_file(SHOWROOM_TEST_DIR "/data/tone-stereo.ogg", dir.path() / "tone.ogg");
  AssetStore store(dir.path());
  RegisterAudioLoaders(store);
  std::string error;
  auto wav = store.Load<AudioClip>("beep.wav", error);
  ASSERT_TRUE(wav) << error;
  // The name drops the extension, while the path stays as it was asked for.
  EXPECT_EQ(wav->name, "beep");
  EXPECT_EQ(wav->path, "beep.wav");
  EXPECT_EQ(wav->channels(), 1);
  EXPECT_EQ(wav->frequency(), 8000);
  // 4000 samples at 8000 per second.
  EXPECT_FLOAT_EQ(wav->length(), 0.5f);
  auto ogg = store.Load<AudioClip>("tone.ogg", error);
  ASSERT_TRUE(ogg) << error;
  EXPECT_EQ(ogg->channels(), 2);
  EXPECT_NEAR(ogg->length(), 0.25f, 0.01f);
}

TEST(AudioLoaders, BrokenFileIsRefusedNamingIt) {
  TempDir dir;
  // It has the opening words of a WAVE file but no usable chunks, so the refusal comes from the
  // decoder and not from a missing file.
  Write(dir.path() / "bad.wav", "RIFF....WAVEjunk");
  Write(dir.path() / "bad.ogg", "OggS nonsense");
  AssetStore store(dir.path());
  RegisterAudioLoaders(store);
  for (const char* name : {"bad.wav", "bad.ogg"}) {
    std::string error;
    EXPECT_FALSE(store.Load<AudioClip>(name, error));
    EXPECT_NE(error.find(name), std::string::npos) << error;
  }
}

TEST(AudioLoaders, ADataFileCannotDescribeAClip) {
  RegisterAudioTypes();
  TempDir dir;
  // The type is registered and known, yet it must be refused, with a message that says which files
  // to use instead.
  Write(dir.path() / "clip.asset.json", R"({ "type": "AudioClip", "fields": {} })");
  AssetStore store(dir.path());
  std::string error;
  EXPECT_FALSE(store.LoadAsset("clip.asset.json", error));
  EXPECT_NE(error.find(".wav or .ogg file"), std::string::npos) << error;
}

TEST(AudioLoaders, ShippedCarSoundsLoad) {
  AssetStore store(SHOWROOM_DATA_DIR);
  RegisterAudioLoaders(store);
  const std::filesystem::path dir = std::filesystem::path(SHOWROOM_DATA_DIR) / "sounds/testcar";
  // Stops here if the folder is missing, since the directory iterator would throw.
  ASSERT_TRUE(std::filesystem::is_directory(dir));
  int count = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    if (e.path().extension() != ".wav" && e.path().extension() != ".ogg") continue;
    SCOPED_TRACE(e.path().filename().string());
    std::string error;
    // Built with forward slashes and relative to the data folder, as scene files name their clips.
    auto clip = store.Load<AudioClip>("sounds/testcar/" + e.path().filename().string(), error);
    ASSERT_TRUE(clip) << error;
    // Wide limits that catch an empty clip or a wrongly read length.
    EXPECT_GT(clip->length(), 0.01f);
    EXPECT_LT(clip->length(), 30.f);
    ++count;
  }
  EXPECT_GE(count, 7) << "engine loop, throttle, two clicks and three songs";
}

}  // namespace
}  // namespace showroom
