#pragma once

namespace showroom {

// Registers the press animations, the engine sound and the radio (with the audio types they
// use) for scene files.
void RegisterCarAudioTypes();

}  // namespace showroom
