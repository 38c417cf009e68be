/*
 * Tracks what one source is playing and how far it has got. Enabling registers it with the audio
 * system and may start it, Advance moves the time on, and State packs the result into a VoiceState
 * for the device.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Transform.h"

namespace showroom {

// Time, serial and playing state are not copied, so a copy does not take over a sound in progress.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o),
      clip(o.clip),
      loop(o.loop),
      playOnAwake(o.playOnAwake),
      spatial(o.spatial),
      minDistance(o.minDistance),
      maxDistance(o.maxDistance),
      volume_(o.volume_) {}

AudioSource::~AudioSource() {
  if (AudioSystem* system = AudioSystem::Instance()) system->Unregister(this);
}

float AudioSource::Clamp01(float v) { return std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f); }

void AudioSource::SetVolume(float v) { volume_ = Clamp01(v); }

void AudioSource::Play() {
  if (!IsActiveAndEnabled()) return;
  time_ = 0.f;
  ++serial_;
  // Remembered so that Advance can notice when `clip` is swapped.
  playingClip_ = clip;
  playing_ = bool(clip) && clip->length() > 0.f;
}

void AudioSource::Stop() {
  playing_ = false;
  time_ = 0.f;
}

void AudioSource::SetTime(float seconds) {
  const float len = clip ? clip->length() : 0.f;
  time_ = std::isnan(seconds) ? 0.f : std::clamp(seconds, 0.f, len);
  // A new serial makes the voice restart at the new time; without it a seek would look like
  // ordinary progress.
  ++serial_;
}

void AudioSource::Awake() { volume_ = Clamp01(volume_); }

void AudioSource::OnEnable() {
  AudioSystem::Get().Register(this);
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
  AudioSystem::Get().Unregister(this);
}

void AudioSource::OnDestroy() {
  if (AudioSystem* system = AudioSystem::Instance()) system->Unregister(this);
}

void AudioSource::Advance(float dt) {
  if (!playing_) return;
  // A clip replaced or released under a playing source ends it.
  if (!clip || clip.Get() != playingClip_.Get()) {
    Stop();
    return;
  }
  const float len = clip->length();
  time_ += std::max(dt, 0.f);
  if (time_ < len) return;
  // Keeps the overshoot: a 2 s loop at 1.9 s advanced by 0.3 s continues at 0.2 s.
  if (loop && len > 0.f) time_ = std::fmod(time_, len);
  else Stop();
}

VoiceState AudioSource::State() const {
  VoiceState s;
  s.clip = playing_ ? clip.Get() : nullptr;
  s.volume = volume_;
  s.loop = loop;
  s.playing = playing_;
  s.time = time_;
  s.startSerial = serial_;
  s.spatial = spatial;
  if (const Transform* t = transform()) s.position = t->position();
  s.minDistance = minDistance;
  s.maxDistance = maxDistance;
  return s;
}

}  // namespace showroom
