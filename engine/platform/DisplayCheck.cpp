// Kept apart: Xlib's macros (None, Success, ...) clash with other headers.
#include "engine/platform/DisplayCheck.h"

#include <cstdlib>

#include <X11/Xlib.h>

namespace showroom {

namespace {
constexpr const char* ADVICE =
    "; run under xvfb-run (for example: xvfb-run -a build/showroom --headless ...) or use --headless --backend null";
}

bool CheckXDisplay(std::string& error) {
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) {
    error = std::string("no X display: DISPLAY is not set") + ADVICE;
    return false;
  }
  Display* display = XOpenDisplay(name);
  if (!display) {
    error = std::string("cannot open X display '") + name + "'" + ADVICE;
    return false;
  }
  XCloseDisplay(display);
  return true;
}

}  // namespace showroom
