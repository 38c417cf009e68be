#pragma once

#include <cstdint>

namespace showroom {

// RGBA8 pixels, rows top-down (as image files store them). UV (0,0) samples the first row.
struct TextureDesc {
    uint32_t width = 0;
    uint32_t height = 0;
    const uint8_t* pixels = nullptr;  // width * height * 4 bytes, copied at creation
    bool srgb = true;                 // colour maps are sRGB, data maps (normals, masks) are not
    bool mipmaps = true;
};

}  // namespace showroom
