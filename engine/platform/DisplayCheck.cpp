// Kept apart: Xlib's macros (None, Success, ...) clash with other headers.
#include "engine/platform/DisplayCheck.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include <X11/Xlib.h>

namespace showroom {

namespace {
constexpr const char* ADVICE =
    "; run under xvfb-run (for example: xvfb-run -a build/showroom --headless ...) or use --headless --backend null";
// A resetting Xvfb is back within a few milliseconds; a missing one stays missing.
constexpr int OPEN_ATTEMPTS = 20;
constexpr auto OPEN_RETRY_WAIT = std::chrono::milliseconds(25);
}  // namespace

void XDisplayHold::Release() {
  if (display_) XCloseDisplay(static_cast<Display*>(display_));
  display_ = nullptr;
}

bool CheckXDisplay(std::string& error, XDisplayHold* hold) {
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) {
    error = std::string("no X display: DISPLAY is not set") + ADVICE;
    return false;
  }
  Display* display = XOpenDisplay(name);
  for (int attempt = 1; !display && attempt < OPEN_ATTEMPTS; ++attempt) {
    std::this_thread::sleep_for(OPEN_RETRY_WAIT);
    display = XOpenDisplay(name);
  }
  if (!display) {
    error = std::string("cannot open X display '") + name + "'" + ADVICE;
    return false;
  }
  if (hold) {
    hold->Release();
    hold->display_ = display;
  } else {
    XCloseDisplay(display);
  }
  return true;
}

}  // namespace showroom
