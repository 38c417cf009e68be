#pragma once
#include <cstdint>
#include <vector>

namespace showroom {

// A picture drawn full-screen behind the 3D scene, below everything else (the AR camera image).
// One per process, set by whoever owns the picture; render backends that can show it do, the
// null backend ignores it. RGBA8, rows top-down; `version` changes whenever the pixels do.
struct CameraBackground {
  static inline bool enabled = false;
  static inline int width = 0;
  static inline int height = 0;
  static inline std::vector<uint8_t> rgba;
  static inline uint64_t version = 0;

  static void Set(int w, int h, const std::vector<uint8_t>& pixels) {
    width = w;
    height = h;
    rgba = pixels;
    enabled = w > 0 && h > 0 && pixels.size() >= size_t(w) * size_t(h) * 4;
    ++version;
  }
  static void Clear() {
    enabled = false;
    width = height = 0;
    rgba.clear();
    ++version;
  }
};

}  // namespace showroom
