#pragma once

#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

namespace showroom {

// Plays one clip. Its state and playing time are its own: they advance every frame whether or
// not a device can be heard, so a silent run behaves as an audible one. A non-looping clip stops
// at its end. Disabling the component stops it; enabling it plays the clip when playOnAwake.
class AudioSource : public Component {
 public:
  AudioSource() = default;
  // Settings only: the copy is not playing.
  AudioSource(const AudioSource& other);
  ~AudioSource() override;

  Ref<AudioClip> clip;
  bool loop = false;
  bool playOnAwake = true;
  // Heard from its object's position (distance and direction to the listener); otherwise at
  // the listener, unpanned.
  bool spatial = false;
  float minDistance = 1.f;  // full volume up to here
  float maxDistance = 500.f;

  float volume() const { return volume_; }
  // Kept within 0..1 (NaN reads as 0).
  void SetVolume(float v);

  // Plays the clip from its start (again, when it was playing). Does nothing without a clip or
  // while the component is not active and enabled.
  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }
  // Seconds into the clip.
  float time() const { return time_; }
  // Moves the play position (kept within the clip).
  void SetTime(float seconds);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // The audio system: advances the playing time by `dt` seconds.
  void Advance(float dt);
  VoiceState State() const;
  int voice = 0;  // the device voice, 0 none

 private:
  friend void RegisterAudioTypes();
  static float Clamp01(float v);
  float volume_ = 1.f;
  bool playing_ = false;
  float time_ = 0.f;
  uint64_t serial_ = 0;
  Ref<AudioClip> playingClip_;
};

}  // namespace showroom
