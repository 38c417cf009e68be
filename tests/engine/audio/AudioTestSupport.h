#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace showroom::test {

// Little-endian writers for hand-made RIFF files.
inline void PutU16(std::string& s, uint32_t v) {
  s.push_back(char(v & 0xFF));
  s.push_back(char((v >> 8) & 0xFF));
}
inline void PutU32(std::string& s, uint32_t v) {
  PutU16(s, v & 0xFFFF);
  PutU16(s, v >> 16);
}

// A WAVE file: the format chunk (16 bytes, or 40 for the extensible form with `format` as its
// sub-format), optional chunks in between, then the data chunk with `data` as is.
inline std::string MakeWav(int format, int channels, int rate, int bits, const std::string& data,
                           const std::string& between = "", bool extensible = false) {
  std::string fmt;
  PutU16(fmt, extensible ? 0xFFFE : uint32_t(format));
  PutU16(fmt, uint32_t(channels));
  PutU32(fmt, uint32_t(rate));
  PutU32(fmt, uint32_t(rate * channels * bits / 8));
  PutU16(fmt, uint32_t(channels * bits / 8));
  PutU16(fmt, uint32_t(bits));
  if (extensible) {
    PutU16(fmt, 22);
    PutU16(fmt, uint32_t(bits));
    PutU32(fmt, 0);
    PutU16(fmt, uint32_t(format));
    fmt += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
  }
  std::string body = "WAVEfmt ";
  PutU32(body, uint32_t(fmt.size()));
  body += fmt + between + "data";
  PutU32(body, uint32_t(data.size()));
  body += data;
  std::string file = "RIFF";
  PutU32(file, uint32_t(body.size()));
  return file + body;
}

// 16-bit samples as the bytes of a data chunk.
inline std::string Pcm16(const std::vector<int16_t>& samples) {
  std::string s;
  for (int16_t v : samples) PutU16(s, uint16_t(v));
  return s;
}

// A mono sine of `seconds` at `hz`, amplitude `amp` of full scale.
inline std::vector<int16_t> Sine(int rate, float seconds, float hz, float amp = 0.5f) {
  std::vector<int16_t> out(size_t(rate * seconds));
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = int16_t(std::lround(amp * 32767.f * std::sin(2.0 * M_PI * hz * double(i) / rate)));
  return out;
}

// Root mean square of samples [from, to) of one channel of an interleaved stereo mix.
inline float Rms(const std::vector<float>& mix, size_t from, size_t to, int channel = 0) {
  double sum = 0;
  size_t n = 0;
  for (size_t f = from; f < to && 2 * f + 1 < mix.size(); ++f, ++n) sum += double(mix[2 * f + channel]) * mix[2 * f + channel];
  return n ? float(std::sqrt(sum / double(n))) : 0.f;
}

}  // namespace showroom::test
