/*
 * Gathers the sources that can be heard, drives them once a frame and decides which device plays
 * them. Registering a source also hooks the current frame loop; at the end of the frame the hook
 * calls Update, which opens a device if needed, places the listener, advances the sources and
 * passes their states on. The Use functions only close the device and record a choice, which takes
 * effect when device() next opens one. Voice numbers belong to one device, so dropping the device
 * also zeroes them in the sources.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenALDevice.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace showroom {

namespace {
AudioSystem* g_instance = nullptr;
// A plain bool outlives the static system, so Instance() can still read it while other statics are
// destroyed.
bool g_gone = false;

// The hook owns a token; the entry expires with the loop's hooks (see ColliderPointerEvents).
std::map<const FrameLoop*, std::weak_ptr<int>>& Installed() {
  static std::map<const FrameLoop*, std::weak_ptr<int>> map;
  return map;
}
std::vector<AudioListener*>& Listeners() {
  static std::vector<AudioListener*> list;
  return list;
}
}  // namespace

void AudioListener::OnEnable() {
  // Enabling twice keeps one entry. The order matters: Update hears through the listener that has
  // been in the list longest.
  if (std::find(Listeners().begin(), Listeners().end(), this) == Listeners().end()) Listeners().push_back(this);
}

void AudioListener::OnDisable() { std::erase(Listeners(), this); }

// Covers a listener destroyed while still listed, which would leave a dangling pointer for Update.
AudioListener::~AudioListener() { std::erase(Listeners(), this); }

const std::vector<AudioListener*>& AudioListener::Active() { return Listeners(); }

AudioSystem& AudioSystem::Get() {
  static AudioSystem system;
  g_instance = &system;
  return system;
}

AudioSystem* AudioSystem::Instance() { return g_gone ? nullptr : &Get(); }

AudioSystem::~AudioSystem() {
  for (AudioSource* s : sources_) s->voice = 0;
  sources_.clear();
  device_.reset();
  g_gone = true;
  g_instance = nullptr;
}

void AudioSystem::Close() {
  for (AudioSource* s : sources_) s->voice = 0;
  device_.reset();
  capture_ = nullptr;
}

void AudioSystem::UseOutput(std::string deviceName) {
  Close();
  mode_ = Mode::Output;
  deviceName_ = std::move(deviceName);
  configured_ = true;
}

void AudioSystem::UseSilent() {
  Close();
  mode_ = Mode::Silent;
  configured_ = true;
}

void AudioSystem::UseCapture(int frequency) {
  Close();
  mode_ = Mode::Capture;
  captureFrequency_ = frequency;
  configured_ = true;
}

void AudioSystem::Reset() {
  Close();
  mode_ = Mode::Output;
  deviceName_.clear();
  configured_ = false;
  warned_ = false;
}

void AudioSystem::Open() {
  // The environment counts only while no Use function has chosen, and is read again at each
  // opening. An unset variable gives an empty name, the default output.
  if (!configured_) {
    const char* env = std::getenv("SHOWROOM_AUDIO_DEVICE");
    const std::string name = env ? env : "";
    mode_ = name == "null" ? Mode::Silent : Mode::Output;
    deviceName_ = name == "null" ? "" : name;
  }
  std::string error;
  if (mode_ == Mode::Capture) {
    auto d = OpenALDevice::OpenCapture(captureFrequency_, error);
    if (d) {
      capture_ = d.get();
      device_ = std::move(d);
      return;
    }
    // Falls through to the null device with capture_ still null, so Captured() is then empty.
    Log::Error("Audio capture cannot start: " + error);
  } else if (mode_ == Mode::Output) {
    if ((device_ = OpenALDevice::OpenOutput(deviceName_, error))) return;
    if (!warned_) Log::Warning("No audio output: " + error + "; sounds play silently");
    warned_ = true;
  }
  // Whatever failed above, device_ is set on return; device() dereferences it without a check.
  device_ = std::make_unique<NullAudioDevice>();
}

AudioDevice& AudioSystem::device() {
  if (!device_) Open();
  return *device_;
}

const std::vector<float>& AudioSystem::Captured() {
  static const std::vector<float> none;
  return capture_ ? capture_->captured() : none;
}

void AudioSystem::ClearCaptured() {
  if (capture_) capture_->ClearCaptured();
}

bool AudioSystem::WriteCaptured(const std::string& path, std::string& error) {
  const std::vector<float>& mix = Captured();
  std::string wav = "RIFF";
  // Writes the low byte first whatever the host's byte order, as WAV requires.
  auto u32 = [&wav](uint32_t v) {
    for (int i = 0; i < 4; ++i) wav.push_back(char((v >> (8 * i)) & 0xFF));
  };
  auto u16 = [&wav](uint16_t v) {
    wav.push_back(char(v & 0xFF));
    wav.push_back(char(v >> 8));
  };
  const uint32_t dataBytes = uint32_t(mix.size() * 2);
  // The size of all that follows this field: 4 for "WAVE", 24 for the format chunk, 8 for the data
  // chunk's header, then the samples.
  u32(36 + dataBytes);
  wav += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(2);
  u32(uint32_t(captureFrequency_));
  // Bytes per second: two channels of two bytes, so 44100 Hz gives 176400.
  u32(uint32_t(captureFrequency_) * 4);
  u16(4);
  u16(16);
  wav += "data";
  u32(dataBytes);
  // Clamping first keeps the product within 16 bits: 1.5 becomes 32767 and -1 becomes -32767.
  for (float f : mix) u16(uint16_t(int16_t(std::lround(std::clamp(f, -1.f, 1.f) * 32767.f))));
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(wav.data(), std::streamsize(wav.size()));
  // Closing flushes the stream, so a write that fails only at that point is still seen by the test
  // below.
  out.close();
  if (!out) {
    error = path + ": cannot be written";
    return false;
  }
  return true;
}

void AudioSystem::Register(AudioSource* source) {
  InstallOn(FrameLoop::Current());
  if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void AudioSystem::Unregister(AudioSource* source) {
  auto it = std::find(sources_.begin(), sources_.end(), source);
  if (it == sources_.end()) return;
  if (source->voice && device_) device_->DestroyVoice(source->voice);
  source->voice = 0;
  sources_.erase(it);
}

void AudioSystem::InstallOn(FrameLoop* loop) {
  if (!loop) return;
  auto& installed = Installed();
  // Must come before the lookup: a new loop at a dead loop's address would otherwise count as
  // installed and never get its hook.
  std::erase_if(installed, [](const auto& e) { return e.second.expired(); });
  if (installed.count(loop)) return;
  auto token = std::make_shared<int>(0);
  loop->AddHook(FramePhase::EndOfFrame, [token] {
    if (AudioSystem* s = AudioSystem::Instance()) s->Update(Time::unscaledDeltaTime);
  });
  installed[loop] = token;
}

void AudioSystem::Update(float dt) {
  if (sources_.empty() && !device_) return;  // nothing to hear: do not open a device for it
  AudioDevice& dev = device();
  glm::vec3 pos{0.f}, fwd{0.f, 0.f, 1.f}, up{0.f, 1.f, 0.f};
  const Transform* ear = nullptr;
  if (!AudioListener::Active().empty()) ear = AudioListener::Active().front()->transform();
  if (!ear)
    if (const Camera* cam = Camera::main()) ear = cam->transform();
  if (ear) {
    pos = ear->position();
    fwd = ear->forward();
    up = ear->up();
  }
  dev.SetListener(pos, fwd, up);
  for (AudioSource* s : sources_) {
    s->Advance(dt);
    // Voices are made late, so after a change of device the sources get new ones here on the next
    // frame.
    if (!s->voice) s->voice = dev.CreateVoice();
    dev.UpdateVoice(s->voice, s->State());
  }
  dev.EndFrame(dt);
}

}  // namespace showroom
