#pragma once

#include <string>

namespace showroom {

// An idle connection to the X display, held while SDL and Filament open their own. An Xvfb
// started without -noreset (xvfb-run's way) resets when its last client leaves and refuses
// connections for a moment; without a hold, our own probe's goodbye would start such a reset
// just before the real connections are made.
class XDisplayHold {
 public:
  XDisplayHold() = default;
  ~XDisplayHold() { Release(); }
  XDisplayHold(const XDisplayHold&) = delete;
  XDisplayHold& operator=(const XDisplayHold&) = delete;

  bool IsHeld() const { return display_ != nullptr; }
  void Release();

 private:
  friend bool CheckXDisplay(std::string& error, XDisplayHold* hold);
  void* display_ = nullptr;  // Display*, kept out of this header (Xlib's macros clash)
};

}  // namespace showroom
