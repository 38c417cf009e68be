#pragma once

#include <cstdint>
#include <vector>

namespace showroom {

// 8-bit greyscale PNG encoding; the bytes depend only on the pixels.
class PngEncoder {
public:
    static std::vector<uint8_t> EncodeGrey(const std::vector<uint8_t>& pixels, int width, int height);
    // Three bytes a pixel, rows top down.
    static std::vector<uint8_t> EncodeRgb(const std::vector<uint8_t>& pixels, int width, int height);
};

}  // namespace showroom
