#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace showroom {

class AudioSource;
class FrameLoop;
class OpenALDevice;

// Keeps the device and the enabled sources. Once a frame (at the end of the frame loop's tick,
// installed on the current loop when a source is first enabled there) it advances every
// source's playing time, hands the sources and the listener to the device and lets it mix.
//
// The device opens when the first source needs it. By default that is the system's default
// output; the environment variable SHOWROOM_AUDIO_DEVICE names another, or "null" for silence.
// An output that cannot be opened leaves the run silent, with one warning line per process.
class AudioSystem {
 public:
  enum class Mode { Output, Silent, Capture };

  static AudioSystem& Get();
  // Null while the process exits (after the system is gone).
  static AudioSystem* Instance();
  ~AudioSystem();

  // Choose the device for what follows; the current one closes, sources keep their state.
  void UseOutput(std::string deviceName = "");
  void UseSilent();
  // Mixes into memory on OpenAL Soft's loopback device, the frame time each frame.
  void UseCapture(int frequency = 44100);
  // Back to the default choice (environment, then default output) and forgets the warning.
  void Reset();

  Mode mode() const { return mode_; }
  // The device, opened on first use.
  AudioDevice& device();
  bool IsOpen() const { return device_ != nullptr; }
  // The capture device's mix (stereo interleaved) and rate; empty when not capturing.
  const std::vector<float>& Captured();
  int CaptureFrequency() const { return captureFrequency_; }
  void ClearCaptured();
  // A 16-bit stereo WAV of the capture so far. False with `error` set.
  bool WriteCaptured(const std::string& path, std::string& error);

  void Register(AudioSource* source);
  void Unregister(AudioSource* source);
  const std::vector<AudioSource*>& sources() const { return sources_; }
  // Installs the frame moment on `loop` unless it is there (null does nothing).
  static void InstallOn(FrameLoop* loop);
  // One frame of `dt` seconds.
  void Update(float dt);

 private:
  AudioSystem() = default;
  void Close();
  void Open();
  Mode mode_ = Mode::Output;
  bool configured_ = false;  // mode chosen in code rather than by the environment
  std::string deviceName_;
  int captureFrequency_ = 44100;
  std::unique_ptr<AudioDevice> device_;
  OpenALDevice* capture_ = nullptr;
  bool warned_ = false;
  std::vector<AudioSource*> sources_;
};

}  // namespace showroom
