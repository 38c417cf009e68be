/*
 * Turns the bytes of a whole WAVE or Ogg Vorbis file into interleaved 16-bit samples. Both
 * decoders reset `out` first, hold the sound to the same limits on channels, sample rate and
 * length, and return false with a message when one is broken. DecodeWav walks the chunks itself
 * and checks each size before touching the body, while DecodeOggVorbis pulls blocks of samples
 * from stb_vorbis until it has no more.
 */
#include "engine/audio/AudioDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioClip.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace showroom {

namespace {

constexpr int MAX_FREQUENCY = 384000;

uint32_t U32(std::span<const uint8_t> b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t U16(std::span<const uint8_t> b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

bool TooLong(size_t frames, int frequency) { return double(frames) / frequency > AudioClip::MAX_SECONDS; }

// Full scale maps to 32767 on both sides, so -1 gives -32767 and 0.5 gives 16384. NaN is caught
// first because clamp would let it through and lround has no defined result for it.
int16_t FromFloat(float f) {
  if (!(f == f)) return 0;  // NaN
  f = std::clamp(f, -1.f, 1.f);
  return int16_t(std::lround(f * 32767.f));
}

}  // namespace

// The format chunk has to come before the data chunk, and the first data chunk ends the walk.
// After a failure `out` may already hold the channels and rate, so it counts only when true is
// returned.
bool DecodeWav(std::span<const uint8_t> b, DecodedAudio& out, std::string& error) {
  out = {};
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    error = "expected a RIFF WAVE file";
    return false;
  }
  bool haveFormat = false;
  int format = 0, bits = 0;
  size_t pos = 12;
  while (pos + 8 <= b.size()) {
    const uint32_t size = U32(b, pos + 4);
    const size_t body = pos + 8;
    // Compared with the bytes left rather than as body + size, so a huge size cannot overflow. The
    // loop condition guarantees that body is not past the end.
    if (size > b.size() - body) {
      error = "chunk '" + std::string(reinterpret_cast<const char*>(b.data() + pos), 4) + "' at byte " +
              std::to_string(pos) + " runs past the end of the file";
      return false;
    }
    if (std::memcmp(b.data() + pos, "fmt ", 4) == 0) {
      if (size < 16) {
        error = "format chunk of at least 16 bytes";
        return false;
      }
      format = U16(b, body);
      out.channels = U16(b, body + 2);
      const uint32_t rate = U32(b, body + 4);
      bits = U16(b, body + 14);
      if (format == 0xFFFE) {  // extensible: the sub-format's first two bytes say which
        if (size < 40) {
          error = "extensible format chunk of 40 bytes";
          return false;
        }
        format = U16(b, body + 24);
      }
      if (rate < 1 || rate > uint32_t(MAX_FREQUENCY)) {
        error = "a sample rate of 1 to " + std::to_string(MAX_FREQUENCY) + " Hz, found " + std::to_string(rate);
        return false;
      }
      out.frequency = int(rate);
      haveFormat = true;
    } else if (std::memcmp(b.data() + pos, "data", 4) == 0) {
      if (!haveFormat) {
        error = "the format chunk before the data chunk";
        return false;
      }
      if (out.channels < 1 || out.channels > 2) {
        error = "one or two channels, found " + std::to_string(out.channels);
        return false;
      }
      const bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
      const bool flt = format == 3 && bits == 32;
      if (!pcm && !flt) {
        error = "PCM samples of 8, 16, 24 or 32 bits or 32-bit float, found format " + std::to_string(format) + " with " +
                std::to_string(bits) + " bits";
        return false;
      }
      const size_t bytesPerSample = size_t(bits / 8);
      // The divisions round down to whole frames: 11 bytes of 16-bit stereo give 5 samples, then 2
      // frames, so 4 samples are kept.
      const size_t count = size / bytesPerSample / size_t(out.channels) * size_t(out.channels);
      if (TooLong(count / size_t(out.channels), out.frequency)) {
        error = "at most " + std::to_string(int(AudioClip::MAX_SECONDS)) + " seconds of sound";
        return false;
      }
      out.samples.resize(count);
      const uint8_t* p = b.data() + body;
      for (size_t i = 0; i < count; ++i, p += bytesPerSample) {
        int16_t s = 0;
        if (flt) {
          float f;
          std::memcpy(&f, p, 4);
          s = FromFloat(f);
        } else if (bits == 8) {
          // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
          // 32512.
          s = int16_t((int(p[0]) - 128) << 8);
        } else {
          // The top two bytes of a little-endian sample are its 16-bit value.
          s = int16_t(uint16_t(p[bytesPerSample - 2] | p[bytesPerSample - 1] << 8));
        }
        out.samples[i] = s;
      }
      return true;
    }
    // A body of 5 bytes starting at 20 puts the next chunk at 26. The pad may carry pos one past
    // the end, which just stops the loop.
    pos = body + size + (size & 1u);  // chunks are padded to even sizes
  }
  error = haveFormat ? "a data chunk" : "a format chunk";
  return false;
}

bool DecodeOggVorbis(std::span<const uint8_t> b, DecodedAudio& out, std::string& error) {
  out = {};
  // stb_vorbis takes the length as an int.
  if (b.size() > size_t(INT32_MAX)) {
    error = "an Ogg Vorbis file below 2 GB";
    return false;
  }
  int err = 0;
  stb_vorbis* v = stb_vorbis_open_memory(b.data(), int(b.size()), &err, nullptr);
  if (!v) {
    error = "an Ogg Vorbis stream (decoder error " + std::to_string(err) + ")";
    return false;
  }
  const stb_vorbis_info info = stb_vorbis_get_info(v);
  out.channels = info.channels;
  out.frequency = int(info.sample_rate);
  if (out.channels < 1 || out.channels > 2 || out.frequency < 1 || out.frequency > MAX_FREQUENCY) {
    error = "one or two channels at 1 to " + std::to_string(MAX_FREQUENCY) + " Hz, found " +
            std::to_string(out.channels) + " channels at " + std::to_string(out.frequency) + " Hz";
    stb_vorbis_close(v);
    out = {};
    return false;
  }
  // Room for 4096 frames. The decoder is given the size in shorts but returns frames per channel,
  // hence the multiplication when appending.
  std::vector<short> chunk(4096 * size_t(out.channels));
  for (;;) {
    const int frames = stb_vorbis_get_samples_short_interleaved(v, out.channels, chunk.data(), int(chunk.size()));
    if (frames <= 0) break;
    out.samples.insert(out.samples.end(), chunk.begin(), chunk.begin() + size_t(frames) * size_t(out.channels));
    // Checked after every block, so a long stream is given up at most one block past the limit
    // instead of being decoded whole into memory.
    if (TooLong(out.samples.size() / size_t(out.channels), out.frequency)) {
      error = "at most " + std::to_string(int(AudioClip::MAX_SECONDS)) + " seconds of sound";
      stb_vorbis_close(v);
      out = {};
      return false;
    }
  }
  // Read before closing, which frees the decoder.
  const int last = stb_vorbis_get_error(v);
  stb_vorbis_close(v);
  if (out.samples.empty()) {
    error = "Ogg Vorbis audio data (decoder error " + std::to_string(last) + ")";
    out = {};
    return false;
  }
  return true;
}

}  // namespace showroom
