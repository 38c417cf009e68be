#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

namespace showroom {

// A radio that steps through its stations, showing each one's picture on the radio screen and
// playing its song. Entry 0 is the "off" entry that RadioOff selects.
class RadioPlay : public Component {
 public:
  struct RadioStation {
    Ref<Texture> stationPic;
    Ref<AudioClip> stationSong;  // may be absent: silence
  };

  std::vector<RadioStation> radioStantions;
  Ref<MeshRenderer> radioScreen;

  Ref<AudioSource> audioSource;  // of the same object, found on creation
  int currentStation = 0;

  void NextStation();
  // To entry 0 from any station, from entry 0 to entry 1.
  void RadioOff();
  void Awake() override;

 private:
  void ApplyStation();
};

}  // namespace showroom
