#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace showroom {

// What a sound file holds, as 16-bit samples (interleaved when stereo).
struct DecodedAudio {
  int channels = 0;
  int frequency = 0;
  std::vector<int16_t> samples;
};

// RIFF WAVE: PCM of 8, 16, 24 or 32 bits, or 32-bit float (plain or extensible format), one or
// two channels. False with `error` saying what was expected; nothing is read past the bytes.
bool DecodeWav(std::span<const uint8_t> bytes, DecodedAudio& out, std::string& error);
// Ogg Vorbis, one or two channels.
bool DecodeOggVorbis(std::span<const uint8_t> bytes, DecodedAudio& out, std::string& error);

}  // namespace showroom
