/*
 * Restores the frame clock and application settings to their starting values, and translates
 * between layer numbers and names. The layer functions share one table, filled with the defaults
 * on first use, changed in place by SetName and refilled by ResetToDefaults.
 */
#include <array>

#include "Application.h"
#include "Layers.h"
#include "Time.h"

namespace showroom {

void Time::Reset() {
  deltaTime = unscaledDeltaTime = 0.f;
  timeScale = 1.f;
  time = unscaledTime = 0.0;
  frameCount = 0;
}

void Application::Reset() {
  targetFrameRate = -1;
  backgroundLoadingPriority = ThreadPriority::BelowNormal;
  quitRequested = false;
  isPaused = false;
}

namespace {
std::array<std::string, Layers::COUNT> DefaultLayers() {
  std::array<std::string, Layers::COUNT> a{};
  a[0] = "Default";
  a[1] = "TransparentFX";
  a[2] = "Ignore Raycast";
  a[4] = "Water";
  a[5] = "UI";
  a[8] = "Clickable";
  a[9] = "CarMovement";
  a[10] = "Car";
  return a;
}
std::array<std::string, Layers::COUNT>& Table() {
  static auto t = DefaultLayers();
  return t;
}
}  // namespace

int Layers::NameToLayer(const std::string& name) {
  // Unnamed slots hold empty strings, so an empty name would otherwise match the first of them,
  // slot 3 by default.
  if (name.empty()) return -1;
  for (int i = 0; i < COUNT; ++i)
    if (Table()[i] == name) return i;
  return -1;
}

std::string Layers::LayerToName(int layer) { return layer >= 0 && layer < COUNT ? Table()[layer] : ""; }

void Layers::SetName(int layer, const std::string& name) {
  if (layer >= 0 && layer < COUNT) Table()[layer] = name;
}

unsigned Layers::GetMask(std::initializer_list<std::string> names) {
  unsigned mask = 0;
  for (auto& n : names) {
    // Unknown names add no bit. With the default table, "UI" and "Car" give 1<<5 | 1<<10 = 1056.
    int l = NameToLayer(n);
    if (l >= 0) mask |= 1u << l;
  }
  return mask;
}

void Layers::ResetToDefaults() { Table() = DefaultLayers(); }

}  // namespace showroom
