/*
 * Selects a radio station by index; both ways of changing it end in one routine that corrects the
 * index and then updates picture and sound. Creation already steps forward once, so the default
 * index 0 becomes 1 when there are two or more entries.
 */
#include "car/RadioPlay.h"

namespace showroom {

void RadioPlay::Awake() {
  audioSource = GetComponent<AudioSource>();
  NextStation();
}

void RadioPlay::NextStation() {
  currentStation += 1;
  if (currentStation >= int(radioStantions.size())) currentStation = 0;
  ApplyStation();
}

void RadioPlay::RadioOff() {
  currentStation = currentStation == 0 ? 1 : 0;
  ApplyStation();
}

void RadioPlay::ApplyStation() {
  // With a single station there is no entry 1: the radio stays on entry 0.
  if (currentStation < 0 || currentStation >= int(radioStantions.size())) currentStation = 0;
  AudioSource* source = audioSource.Get();
  // Stopping before the early returns keeps an empty list or a songless station silent.
  if (source) source->Stop();
  if (radioStantions.empty()) return;
  const RadioStation& station = radioStantions[size_t(currentStation)];
  if (MeshRenderer* screen = radioScreen.Get()) {
    std::vector<Ref<Material>> materials = screen->materials();
    if (!materials.empty() && materials[0]) {
      materials[0]->SetTexture("_MainTex", station.stationPic);
      screen->SetMaterials(materials);
    }
  }
  if (!source) return;
  source->clip = station.stationSong;
  if (station.stationSong) source->Play();
}

}  // namespace showroom
