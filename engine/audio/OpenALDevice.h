#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace showroom {

struct Liveness;

// OpenAL Soft. An output device plays to the sound card; a capture device (OpenAL Soft's
// loopback) mixes the same sources on request, exactly the frame's duration each frame, into a
// stereo float buffer that tests read.
class OpenALDevice : public AudioDevice {
 public:
  // `name` empty: the default output. Null with `error` set when it cannot be opened.
  static std::unique_ptr<OpenALDevice> OpenOutput(const std::string& name, std::string& error);
  static std::unique_ptr<OpenALDevice> OpenCapture(int frequency, std::string& error);
  ~OpenALDevice() override;

  std::string Name() const override { return name_; }
  bool Audible() const override { return true; }
  int CreateVoice() override;
  void DestroyVoice(int voice) override;
  void UpdateVoice(int voice, const VoiceState& state) override;
  void SetListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up) override;
  void EndFrame(float dt) override;

  bool IsCapture() const { return capture_; }
  int frequency() const { return frequency_; }
  // Capture devices: the mix so far, interleaved left/right, -1..1.
  const std::vector<float>& captured() const { return captured_; }
  void ClearCaptured() { captured_.clear(); }

 private:
  struct Voice {
    unsigned source = 0;
    unsigned buffer = 0;  // bound buffer, 0 none
    uint64_t serial = 0;
    bool playing = false;
  };
  struct Buffer {
    unsigned id = 0;
    std::shared_ptr<Liveness> clip;  // the clip's token: a dead clip's buffer is dropped
  };
  OpenALDevice() = default;
  bool MakeCurrent() const;
  unsigned BufferFor(const AudioClip* clip);
  void DropDeadBuffers();

  void* device_ = nullptr;   // ALCdevice
  void* context_ = nullptr;  // ALCcontext
  void (*render_)(void*, void*, int) = nullptr;
  bool capture_ = false;
  int frequency_ = 0;
  double pendingFrames_ = 0;
  std::string name_;
  std::map<int, Voice> voices_;
  std::map<const AudioClip*, Buffer> buffers_;
  std::vector<float> captured_;
  int nextVoice_ = 1;
};

}  // namespace showroom
