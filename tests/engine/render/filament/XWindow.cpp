/*
 * Maps a black window over its own X connection; without a display, the members stay 0 and the
 * destructor does nothing.
 */
#include "XWindow.h"

#include <X11/Xlib.h>

namespace showroom::test {

XWindow::XWindow(uint32_t width, uint32_t height) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    display_ = display;
    int screen = DefaultScreen(display);
    window_ = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, width, height, 0,
                                  BlackPixel(display, screen), BlackPixel(display, screen));
    XMapWindow(display, window_);
    // Waits for the server, so the window exists before another connection uses its id.
    XSync(display, False);
}

XWindow::~XWindow() {
    auto* display = static_cast<Display*>(display_);
    if (!display) return;
    if (window_) XDestroyWindow(display, window_);
    XCloseDisplay(display);
}

}  // namespace showroom::test
