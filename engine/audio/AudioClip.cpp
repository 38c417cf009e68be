/*
 * Keeps a clip's samples to whole frames, with a channel count and rate of at least 1.
 */
#include "engine/audio/AudioClip.h"

namespace showroom {

AudioClip::AudioClip(int channels, int frequency, std::vector<int16_t> samples)
    : channels_(channels < 1 ? 1 : channels), frequency_(frequency < 1 ? 1 : frequency), samples_(std::move(samples)) {
  // Drops a trailing partial frame: 5 stereo samples become 4.
  samples_.resize(samples_.size() - samples_.size() % size_t(channels_));
}

std::string AudioClip::CheckFields(std::string& field) const {
  field.clear();
  return "an audio clip comes from a .wav or .ogg file, not from a data file";
}

}  // namespace showroom
