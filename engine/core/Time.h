#pragma once

namespace showroom {

// Frame timing, advanced once per tick by the frame loop. Main thread only.
struct Time {
  static inline float deltaTime = 0.f;          // scaled frame time
  static inline float unscaledDeltaTime = 0.f;  // frame time before time scale
  static inline float timeScale = 1.f;
  static inline double time = 0.0;              // scaled seconds since start
  static inline double unscaledTime = 0.0;
  static inline int frameCount = 0;             // number of the current tick, from 1; 0 before the first
  static void Reset();
};

}  // namespace showroom
