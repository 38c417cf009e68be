// Kept apart: Xlib's macros (None, Success, ...) clash with Filament's headers.
#include <X11/Xlib.h>

namespace showroom {

bool CanOpenXDisplay() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    XCloseDisplay(display);
    return true;
}

}  // namespace showroom
