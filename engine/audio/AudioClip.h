#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Asset.h"

namespace showroom {

// Decoded sound: 16-bit samples, interleaved when stereo. Made from ".wav" and ".ogg" files,
// or in code (tests, generated sounds).
class AudioClip : public Asset {
 public:
  // Files longer than this are refused: a clip lives decoded in memory.
  static constexpr double MAX_SECONDS = 600.0;

  AudioClip() = default;
  AudioClip(int channels, int frequency, std::vector<int16_t> samples);
  AudioClip(const AudioClip&) = default;

  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // Sample frames (one sample per channel each).
  size_t frames() const { return channels_ > 0 ? samples_.size() / size_t(channels_) : 0; }
  // Seconds.
  float length() const { return frequency_ > 0 ? float(double(frames()) / frequency_) : 0.f; }
  const std::vector<int16_t>& samples() const { return samples_; }

  std::string KindName() const override { return "AudioClip"; }
  // Clips come from sound files; a data file cannot describe one.
  std::string CheckFields(std::string& field) const override;

 private:
  int channels_ = 1;
  int frequency_ = 44100;
  std::vector<int16_t> samples_;
};

}  // namespace showroom
