#pragma once
#include <string>

namespace showroom {

enum class ThreadPriority { Low, BelowNormal, Normal, High };

// Settings the host honours and requests the system makes of it.
struct Application {
  static inline int targetFrameRate = -1;  // -1: platform default
  static inline ThreadPriority backgroundLoadingPriority = ThreadPriority::BelowNormal;
  static inline bool quitRequested = false;
  static inline bool isPaused = false;
  static inline std::string platform = "Desktop";
  static void Quit() { quitRequested = true; }
  static void Reset();
};

}  // namespace showroom
