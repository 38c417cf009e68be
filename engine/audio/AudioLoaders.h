#pragma once

namespace showroom {

class AssetStore;

// Adds ".wav" and ".ogg" clips (AudioClip) to a store; files are decoded on its worker.
// RegisterAudioTypes does this for AssetStore::Get().
void RegisterAudioLoaders(AssetStore& store);

}  // namespace showroom
