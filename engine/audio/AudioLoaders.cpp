/*
 * Connects the two sound decoders to the asset store. Loading has two steps: parse decodes the
 * bytes into a DecodedAudio, and create turns that into a named AudioClip.
 */
#include "engine/audio/AudioLoaders.h"

#include <filesystem>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDecoder.h"
#include "engine/io/AssetStore.h"
#include "engine/io/LoadError.h"

namespace showroom {

namespace {

// `decode` is captured by value because the lambda outlives this call.
AssetLoader ClipLoader(bool (*decode)(std::span<const uint8_t>, DecodedAudio&, std::string&)) {
  AssetLoader l;
  l.parse = [decode](const AssetSource& s) -> std::shared_ptr<void> {
    auto audio = std::make_shared<DecodedAudio>();
    std::string error;
    if (!decode({reinterpret_cast<const uint8_t*>(s.bytes.data()), s.bytes.size()}, *audio, error))
      throw LoadError(s.path, error);
    return audio;
  };
  l.create = [](const AssetSource& s, std::shared_ptr<void> parsed, AssetStore&) -> std::shared_ptr<Asset> {
    auto* audio = static_cast<DecodedAudio*>(parsed.get());
    // Moves the samples out, leaving the parsed result empty, so it serves for one clip only.
    auto clip = std::make_shared<AudioClip>(audio->channels, audio->frequency, std::move(audio->samples));
    // "sounds/horn.wav" is named "horn".
    clip->name = std::filesystem::path(s.path).stem().string();
    clip->path = s.path;
    return clip;
  };
  return l;
}

}  // namespace

void RegisterAudioLoaders(AssetStore& store) {
  store.RegisterLoader(".wav", ClipLoader(&DecodeWav));
  store.RegisterLoader(".ogg", ClipLoader(&DecodeOggVorbis));
}

}  // namespace showroom
