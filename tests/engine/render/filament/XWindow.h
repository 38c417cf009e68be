#pragma once

#include <cstdint>

namespace showroom::test {

// A plain mapped X11 window on $DISPLAY, standing in for the app's SDL window.
class XWindow {
public:
    XWindow(uint32_t width, uint32_t height);
    ~XWindow();
    XWindow(const XWindow&) = delete;
    XWindow& operator=(const XWindow&) = delete;

    uint64_t GetId() const { return window_; }

private:
    void* display_ = nullptr;
    uint64_t window_ = 0;
};

}  // namespace showroom::test
