#pragma once

#include <cstdint>
#include <string>

namespace showroom {

// How to open a FilamentDevice: an offscreen swap chain, or an existing native window.
struct DeviceOptions {
    bool headless = true;
    uint32_t width = 1280;
    uint32_t height = 720;
    // X11 Window id of the target window when not headless.
    uint64_t nativeWindow = 0;
    // TTF for the GUI pass; empty uses ImGui's built-in font.
    std::string fontPath;
    // Size the TTF is rasterised at; labels of other sizes scale it.
    float fontSizePx = 32.0f;
};

}  // namespace showroom
