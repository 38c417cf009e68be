#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace showroom {

// What a checked KTX1 file holds.
struct KtxLayout {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t levels = 0;  // at least 1
    uint32_t faces = 0;   // 1 or 6
    uint32_t bytesPerPixel = 0;
    uint32_t glInternalFormat = 0;
    bool hasSphericalHarmonics = false;
};

// Filament's KTX reader trusts every length in the file, so a file is checked here in full
// before it gets one: the header, each key/value pair, the size of every level against the
// image size and pixel format, and the file's end. Only what we render is accepted: 2D images
// or cube maps (square faces), not arrays or volumes, uncompressed formats Filament maps.
class KtxValidator {
public:
    // Larger than any environment we ship; keeps a header from asking for gigabytes.
    static constexpr uint32_t MAX_SIZE = 8192;
    static constexpr uint32_t MAX_KEY_VALUE_BYTES = 1u << 20;

    // True when `bytes` is a KTX1 file Filament may read; otherwise `error` says what is wrong
    // (without the file name) and `layout` is unspecified.
    static bool Validate(const uint8_t* bytes, std::size_t size, KtxLayout& layout, std::string& error);
};

}  // namespace showroom
