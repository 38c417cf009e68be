#pragma once

namespace showroom {

// Registers AudioClip, AudioSource and AudioListener for scene files and the ".wav" and ".ogg"
// loaders of the engine's asset store.
void RegisterAudioTypes();

}  // namespace showroom
