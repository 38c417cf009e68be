#pragma once

#include <cstdint>
#include <string>

#include <glm/vec3.hpp>

namespace showroom {

class AudioClip;

// What one source wants to sound like this frame.
struct VoiceState {
  const AudioClip* clip = nullptr;  // null: silent
  float volume = 1.f;
  bool loop = false;
  bool playing = false;
  float time = 0.f;          // seconds into the clip
  uint64_t startSerial = 0;  // bumped by every start: the voice restarts at `time`
  bool spatial = false;      // false: heard at the listener, unpanned
  glm::vec3 position{0.f};   // world, engine frame
  float minDistance = 1.f;
  float maxDistance = 500.f;
};

// Where sources are heard. The audio system keeps one; each enabled source has a voice on it.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual std::string Name() const = 0;
  // False for a device that plays nothing.
  virtual bool Audible() const = 0;
  virtual int CreateVoice() = 0;
  virtual void DestroyVoice(int voice) = 0;
  virtual void UpdateVoice(int voice, const VoiceState& state) = 0;
  // Listener pose in the engine frame (x right, y up, z forward).
  virtual void SetListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up) = 0;
  // All voices are up to date; `dt` seconds of sound are due.
  virtual void EndFrame(float dt) {}
};

// Plays nothing; used where no output exists and in tests.
class NullAudioDevice : public AudioDevice {
 public:
  std::string Name() const override { return "silent"; }
  bool Audible() const override { return false; }
  int CreateVoice() override { return next_++; }
  void DestroyVoice(int) override {}
  void UpdateVoice(int, const VoiceState&) override {}
  void SetListener(const glm::vec3&, const glm::vec3&, const glm::vec3&) override {}

 private:
  int next_ = 1;
};

}  // namespace showroom
