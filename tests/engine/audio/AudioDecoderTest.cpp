/*
 * Feeds the WAVE and Ogg Vorbis decoders with files built in memory or read from the test data,
 * and compares the 16-bit samples, channel count and rate they return. Samples of several channels
 * are interleaved. A refused file must give false, an error text with the reason and no samples.
 * Decoded tones are judged by length, pitch and loudness, because Vorbis is lossy and exact values
 * cannot be expected.
 */
#include "engine/audio/AudioDecoder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/engine/audio/AudioTestSupport.h"

namespace showroom {
namespace {

using namespace showroom::test;

// A view without a copy: the string must outlive it. Passing a temporary is fine within one
// expression, as the tests do, but the span must not be kept.
std::span<const uint8_t> Bytes(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

// A file that cannot be opened gives an empty string and no error, so the failure appears later,
// in the decoder or in a size check.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(DecodeWav, EverySampleFormatGivesTheSame16BitValues) {
  // Each case writes the values {0, 16384, -16384, 32767} in its own format.
  struct Case {
    const char* what;
    int format, bits;
    std::string data;
    bool extensible;
  };
  // Copies the floats in the byte order of the machine, which matches WAVE data on little-endian
  // machines.
  auto f32 = [](std::vector<float> v) {
    std::string s;
    for (float f : v) s.append(reinterpret_cast<const char*>(&f), 4);
    return s;
  };
  // The byte strings carry their length, because a zero byte would otherwise end them. Integers
  // are little-endian and their top 16 bits count: 00 00 40 is 0x400000 and gives 0x4000, or
  // 16384. Eight-bit samples are unsigned around 128, so 0xC0 gives (192 - 128) * 256 = 16384.
  const std::vector<Case> cases = {
      {"16-bit", 1, 16, Pcm16({0, 16384, -16384, 32767}), false},
      {"8-bit", 1, 8, std::string("\x80\xC0\x40\xFF", 4), false},
      {"24-bit", 1, 24, std::string("\x00\x00\x00" "\x00\x00\x40" "\x00\x00\xC0" "\xFF\xFF\x7F", 12), false},
      {"32-bit", 1, 32, std::string("\x00\x00\x00\x00" "\x00\x00\x00\x40" "\x00\x00\x00\xC0" "\xFF\xFF\xFF\x7F", 16), false},
      {"float", 3, 32, f32({0.f, 16384.f / 32767.f, -16384.f / 32767.f, 1.f}), false},
      {"extensible 16-bit", 1, 16, Pcm16({0, 16384, -16384, 32767}), true},
      {"extensible float", 3, 32, f32({0.f, 16384.f / 32767.f, -16384.f / 32767.f, 2.f /* clipped */}), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DecodedAudio a;
    std::string error;
    ASSERT_TRUE(DecodeWav(Bytes(MakeWav(c.format, 1, 8000, c.bits, c.data, "", c.extensible)), a, error)) << error;
    EXPECT_EQ(a.channels, 1);
    EXPECT_EQ(a.frequency, 8000);
    ASSERT_EQ(a.samples.size(), 4u);
    // The largest 8-bit value, 0xFF, reaches only 127 * 256 = 32512, which is 255 short of 32767.
    // The other formats may be off by one through rounding.
    const int tolerance = c.bits == 8 ? 255 : 1;
    EXPECT_NEAR(a.samples[0], 0, tolerance);
    EXPECT_NEAR(a.samples[1], 16384, tolerance);
    EXPECT_NEAR(a.samples[2], -16384, tolerance);
    EXPECT_NEAR(a.samples[3], 32767, tolerance);
  }
}

TEST(DecodeWav, StereoKeepsFramesWholeAndSkipsOtherChunksWithTheirPadding) {
  // An odd-sized "LIST" chunk before the data is padded to an even size.
  std::string list = "LIST";
  // The size field says 3 and leaves out the padding byte. A reader that steps on by 3 instead of
  // 4 would look for the data chunk one byte too early.
  PutU32(list, 3);
  list += std::string("abc\0", 4);
  // Five samples: the half frame at the end is dropped.
  DecodedAudio a;
  std::string error;
  ASSERT_TRUE(DecodeWav(Bytes(MakeWav(1, 2, 44100, 16, Pcm16({1, -1, 2, -2, 3}), list)), a, error)) << error;
  EXPECT_EQ(a.channels, 2);
  EXPECT_EQ(a.samples, (std::vector<int16_t>{1, -1, 2, -2}));
}

TEST(DecodeWav, RefusesWhatItCannotPlayWithTheReason) {
  std::string truncated = MakeWav(1, 1, 8000, 16, Pcm16({1, 2, 3, 4}));
  // The data chunk still claims 8 bytes, but only 5 are left.
  truncated.resize(truncated.size() - 3);
  std::string dataFirst = "RIFF";
  // The 12 bytes are "WAVE", "data" and the four-byte chunk size, so the file is well formed but
  // for the missing format chunk.
  PutU32(dataFirst, 12);
  dataFirst += "WAVEdata";
  PutU32(dataFirst, 0);
  struct Case {
    const char* what;
    std::string file;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"not RIFF", "hello, this is text", "RIFF WAVE"},
      {"empty", "", "RIFF WAVE"},
      {"data past the end", truncated, "runs past the end"},
      {"three channels", MakeWav(1, 3, 8000, 16, Pcm16({1, 2, 3})), "one or two channels"},
      {"ADPCM", MakeWav(2, 1, 8000, 4, "\x01\x02"), "PCM samples"},
      {"12-bit", MakeWav(1, 1, 8000, 12, "\x01\x02"), "PCM samples"},
      {"zero rate", MakeWav(1, 1, 0, 16, Pcm16({1})), "sample rate"},
      {"data before format", dataFirst, "format chunk before the data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DecodedAudio a;
    std::string error;
    EXPECT_FALSE(DecodeWav(Bytes(c.file), a, error));
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    EXPECT_TRUE(a.samples.empty());
  }
}

TEST(DecodeWav, RefusesMoreThanTenMinutes) {
  // The data chunk claims 11 minutes at 1 kHz (its bytes are there).
  const std::string data(size_t(11 * 60 * 1000 * 2), '\0');
  DecodedAudio a;
  std::string error;
  EXPECT_FALSE(DecodeWav(Bytes(MakeWav(1, 1, 1000, 16, data)), a, error));
  EXPECT_NE(error.find("600 seconds"), std::string::npos) << error;
}

// Frequency from the rising zero crossings of one channel.
double Frequency(const DecodedAudio& a, int channel) {
  int crossings = 0;
  const size_t frames = a.samples.size() / size_t(a.channels);
  for (size_t i = 1; i < frames; ++i)
    if (a.samples[(i - 1) * a.channels + channel] < 0 && a.samples[i * a.channels + channel] >= 0) ++crossings;
  return crossings / (double(frames) / a.frequency);
}

TEST(DecodeOggVorbis, DecodesMonoAndStereoFiles) {
  DecodedAudio mono, stereo;
  std::string error;
  ASSERT_TRUE(DecodeOggVorbis(Bytes(ReadFile(SHOWROOM_TEST_DIR "/data/tone440-mono.ogg")), mono, error)) << error;
  EXPECT_EQ(mono.channels, 1);
  EXPECT_EQ(mono.frequency, 22050);
  // Samples over rate is the length only because there is one channel; stereo would come out twice
  // as long.
  EXPECT_NEAR(double(mono.samples.size()) / 22050, 0.5, 0.01);
  EXPECT_NEAR(Frequency(mono, 0), 440, 5);
  int16_t peak = 0;
  for (int16_t s : mono.samples) peak = std::max<int16_t>(peak, s);
  EXPECT_NEAR(peak, 16000, 1600);

  ASSERT_TRUE(DecodeOggVorbis(Bytes(ReadFile(SHOWROOM_TEST_DIR "/data/tone-stereo.ogg")), stereo, error)) << error;
  EXPECT_EQ(stereo.channels, 2);
  EXPECT_EQ(stereo.frequency, 44100);
  // Different tones left and right show that the channels are neither mixed nor swapped.
  EXPECT_NEAR(Frequency(stereo, 0), 300, 8);
  EXPECT_NEAR(Frequency(stereo, 1), 600, 8);
}

TEST(DecodeOggVorbis, RefusesBrokenStreams) {
  const std::string whole = ReadFile(SHOWROOM_TEST_DIR "/data/tone440-mono.ogg");
  // Makes sure that the file was read and that 100 bytes are really a cut-off piece of it.
  ASSERT_GT(whole.size(), 200u);
  for (const std::string& broken : {std::string("OggS but nothing more"), whole.substr(0, 100), std::string()}) {
    DecodedAudio a;
    std::string error;
    EXPECT_FALSE(DecodeOggVorbis(Bytes(broken), a, error));
    EXPECT_NE(error.find("Ogg Vorbis"), std::string::npos) << error;
    EXPECT_TRUE(a.samples.empty());
  }
}

}  // namespace
}  // namespace showroom
