/*
 * Describes the audio types to the type registry, with the fields and methods reachable by name,
 * and then adds the audio loaders to the asset store.
 */
#include "engine/audio/RegisterAudioTypes.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioLoaders.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/AssetStore.h"
#include "engine/render/RegisterRenderTypes.h"

namespace showroom {

void RegisterAudioTypes() {
  RegisterRenderTypes();
  auto& reg = TypeRegistry::Get();
  // AudioSource stands for the whole set: when it is known, a repeated call leaves before
  // registering types or loaders twice.
  if (reg.Find<AudioSource>()) return;
  reg.Register<AudioClip>("AudioClip").Base<Asset>();
  // volume_ is private; AudioSource names this function a friend so that its address can be taken
  // here.
  reg.Register<AudioSource>("AudioSource")
      .Base<Component>()
      .Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume_)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("spatial", &AudioSource::spatial)
      .Field("minDistance", &AudioSource::minDistance)
      .Field("maxDistance", &AudioSource::maxDistance)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop)
      .Method("SetVolume", &AudioSource::SetVolume);
  reg.Register<AudioListener>("AudioListener").Base<Component>();
  RegisterAudioLoaders(AssetStore::Get());
}

}  // namespace showroom
