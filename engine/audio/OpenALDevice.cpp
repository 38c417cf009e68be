/*
 * Turns voice states into OpenAL calls, on an output device or on a loopback device rendered into
 * memory. A voice number stands for one OpenAL source; UpdateVoice compares the wanted state with
 * what that source last started and restarts it only on a difference. Clips are uploaded on first
 * use and their buffers shared between voices until the clip dies. EndFrame drops the buffers of
 * dead clips and, for a capture, renders the frame's samples. OpenAL calls act on the current
 * context, so the methods first make this device's own current.
 */
#include "engine/audio/OpenALDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"

namespace showroom {

namespace {

ALCdevice* Dev(void* d) { return static_cast<ALCdevice*>(d); }
ALCcontext* Ctx(void* c) { return static_cast<ALCcontext*>(c); }

// OpenAL is right-handed with -z forward; the engine looks along +z.
glm::vec3 ToAl(const glm::vec3& v) { return {v.x, v.y, -v.z}; }

// A capture mixes at most this much per frame: a stalled frame does not allocate without end.
constexpr double MAX_FRAME_SECONDS = 1.0;

}  // namespace

std::unique_ptr<OpenALDevice> OpenALDevice::OpenOutput(const std::string& name, std::string& error) {
  ALCdevice* dev = alcOpenDevice(name.empty() ? nullptr : name.c_str());
  if (!dev) {
    error = name.empty() ? "the default output device cannot be opened" : "output device '" + name + "' cannot be opened";
    return nullptr;
  }
  ALCcontext* ctx = alcCreateContext(dev, nullptr);
  if (!ctx) {
    // No OpenALDevice owns the handle yet, so it has to be closed by hand.
    alcCloseDevice(dev);
    error = "no OpenAL context on the output device";
    return nullptr;
  }
  std::unique_ptr<OpenALDevice> d(new OpenALDevice());
  d->device_ = dev;
  d->context_ = ctx;
  const ALCchar* deviceName = alcGetString(dev, ALC_DEVICE_SPECIFIER);
  d->name_ = deviceName ? deviceName : "OpenAL output";
  ALCint freq = 0;
  alcGetIntegerv(dev, ALC_FREQUENCY, 1, &freq);
  d->frequency_ = freq;
  d->MakeCurrent();
  return d;
}

std::unique_ptr<OpenALDevice> OpenALDevice::OpenCapture(int frequency, std::string& error) {
  if (frequency < 8000 || frequency > 192000) {
    error = "a capture rate of 8000 to 192000 Hz";
    return nullptr;
  }
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    error = "OpenAL without the loopback extension";
    return nullptr;
  }
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  ALCdevice* dev = open ? open(nullptr) : nullptr;
  if (!dev || !render) {
    error = "the OpenAL loopback device cannot be opened";
    return nullptr;
  }
  // Key and value pairs ended by 0. Stereo float is the layout EndFrame makes room for: two floats
  // per sample frame.
  const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                          ALC_FREQUENCY, frequency, 0};
  ALCcontext* ctx = alcCreateContext(dev, attrs);
  if (!ctx) {
    alcCloseDevice(dev);
    error = "no OpenAL context on the loopback device";
    return nullptr;
  }
  std::unique_ptr<OpenALDevice> d(new OpenALDevice());
  d->device_ = dev;
  d->context_ = ctx;
  d->render_ = reinterpret_cast<void (*)(void*, void*, int)>(render);
  d->capture_ = true;
  d->frequency_ = frequency;
  d->name_ = "OpenAL capture";
  d->MakeCurrent();
  return d;
}

OpenALDevice::~OpenALDevice() {
  // Sources go before buffers, because OpenAL refuses to delete a buffer still attached to a
  // source. The context must then be released and destroyed before its device can close.
  if (MakeCurrent()) {
    for (auto& [id, v] : voices_) alDeleteSources(1, &v.source);
    for (auto& [clip, b] : buffers_) alDeleteBuffers(1, &b.id);
  }
  alcMakeContextCurrent(nullptr);
  if (context_) alcDestroyContext(Ctx(context_));
  if (device_) alcCloseDevice(Dev(device_));
}

bool OpenALDevice::MakeCurrent() const {
  if (!context_) return false;
  if (alcGetCurrentContext() != Ctx(context_)) alcMakeContextCurrent(Ctx(context_));
  return true;
}

int OpenALDevice::CreateVoice() {
  MakeCurrent();
  Voice v;
  alGenSources(1, &v.source);
  if (alGetError() != AL_NO_ERROR) v.source = 0;  // out of sources: this voice stays silent
  // A voice without a source still gets a number. Numbers start at 1 and are not reused, so 0 can
  // mean no voice.
  const int id = nextVoice_++;
  voices_[id] = v;
  return id;
}

void OpenALDevice::DestroyVoice(int voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  MakeCurrent();
  if (it->second.source) {
    alSourceStop(it->second.source);
    alDeleteSources(1, &it->second.source);
  }
  voices_.erase(it);
}

unsigned OpenALDevice::BufferFor(const AudioClip* clip) {
  if (!clip || clip->samples().empty()) return 0;
  auto it = buffers_.find(clip);
  // The map is keyed by address, so the token has to match too: it tells this clip from an earlier
  // one at the same place.
  if (it != buffers_.end() && it->second.clip == clip->LivenessToken()) return it->second.id;
  if (it != buffers_.end()) DropDeadBuffers();  // the address was reused by a new clip
  Buffer b;
  b.clip = clip->LivenessToken();
  alGenBuffers(1, &b.id);
  const ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  // The size is in bytes: one stereo second at 44100 Hz is 88200 samples, 176400 bytes.
  alBufferData(b.id, format, clip->samples().data(), ALsizei(clip->samples().size() * sizeof(int16_t)),
               clip->frequency());
  // A failed upload is not stored, so the next request for the clip tries again.
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &b.id);
    return 0;
  }
  buffers_[clip] = b;
  return b.id;
}

void OpenALDevice::DropDeadBuffers() {
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    if (it->second.clip && it->second.clip->alive) {
      ++it;
      continue;
    }
    for (auto& [id, v] : voices_)
      if (v.buffer == it->second.id) {
        // A buffer in use can be neither detached from a playing source nor deleted, hence stop,
        // detach, delete. Clearing the voice's record makes a later UpdateVoice start it afresh.
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        v.buffer = 0;
        v.playing = false;
      }
    alDeleteBuffers(1, &it->second.id);
    it = buffers_.erase(it);
  }
}

void OpenALDevice::UpdateVoice(int voice, const VoiceState& s) {
  auto it = voices_.find(voice);
  if (it == voices_.end() || !it->second.source || !MakeCurrent()) return;
  Voice& v = it->second;
  const ALuint src = v.source;
  alSourcef(src, AL_GAIN, std::isfinite(s.volume) ? s.volume : 0.f);
  alSourcei(src, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
  if (s.spatial) {
    const glm::vec3 p = ToAl(s.position);
    alSourcei(src, AL_SOURCE_RELATIVE, AL_FALSE);
    alSource3f(src, AL_POSITION, p.x, p.y, p.z);
    alSourcef(src, AL_REFERENCE_DISTANCE, s.minDistance > 0.f ? s.minDistance : 1.f);
    alSourcef(src, AL_MAX_DISTANCE, s.maxDistance > s.minDistance ? s.maxDistance : s.minDistance);
  } else {
    // A zero offset relative to the listener keeps the sound at the ear wherever the listener
    // moves.
    alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(src, AL_POSITION, 0.f, 0.f, 0.f);
  }
  // A playing state without a usable clip is treated as stopped.
  const ALuint buffer = s.playing ? BufferFor(s.clip) : 0;
  if (!buffer) {
    if (v.playing) alSourceStop(src);
    v.playing = false;
    return;
  }
  // The usual frame ends here: gain, looping and position are already updated, and s.time is
  // ignored so the sound runs on without a jump. A new serial restarts even the same clip.
  if (v.playing && v.serial == s.startSerial && v.buffer == buffer) return;
  alSourceStop(src);
  if (v.buffer != buffer) {
    alSourcei(src, AL_BUFFER, ALint(buffer));
    v.buffer = buffer;
  }
  // Starts at the state's time, so a source at 2.5 seconds that gets a voice on a new device goes
  // on from there.
  alSourcef(src, AL_SEC_OFFSET, s.time > 0.f ? s.time : 0.f);
  alSourcePlay(src);
  v.playing = true;
  v.serial = s.startSerial;
}

void OpenALDevice::SetListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up) {
  if (!MakeCurrent()) return;
  const glm::vec3 p = ToAl(position), f = ToAl(forward), u = ToAl(up);
  alListener3f(AL_POSITION, p.x, p.y, p.z);
  const ALfloat orientation[6] = {f.x, f.y, f.z, u.x, u.y, u.z};
  alListenerfv(AL_ORIENTATION, orientation);
}

void OpenALDevice::EndFrame(float dt) {
  if (MakeCurrent()) DropDeadBuffers();
  // Written as a negated comparison so that a NaN dt is rejected as well.
  if (!capture_ || !render_ || !(dt > 0.f)) return;
  // The fraction of a sample is carried over so that the capture does not drift. At 44100 Hz a
  // frame of 1/64 second is 689.0625 samples: 689 are rendered, and the sixteenth such frame
  // renders 690. A frame of 5 seconds counts as 1.
  pendingFrames_ += std::min(double(dt), MAX_FRAME_SECONDS) * frequency_;
  const int frames = int(std::floor(pendingFrames_));
  if (frames <= 0) return;
  pendingFrames_ -= frames;
  MakeCurrent();
  const size_t at = captured_.size();
  captured_.resize(at + size_t(frames) * 2);
  render_(device_, captured_.data() + at, frames);
}

}  // namespace showroom
