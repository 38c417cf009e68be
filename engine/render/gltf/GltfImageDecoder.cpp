#include "GltfImageDecoder.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {
// stb_image copies zero bytes from a null pointer on empty PNG chunks; harmless, but undefined.
void* CopyBytes(void* to, const void* from, size_t n) { return n ? std::memcpy(to, from, n) : to; }
}  // namespace

// Our own static copy of stb_image: no symbol clashes with other users of stb, and it is built
// with the same sanitizer flags as the reader when fuzzing.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define memcpy CopyBytes
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_image.h>
#undef memcpy
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace showroom {

bool DecodeImageRgba8(std::span<const uint8_t> encoded, uint64_t maxPixels, int& width, int& height,
                      std::vector<uint8_t>& rgba, std::string& error) {
    if (encoded.empty() || encoded.size() > INT_MAX) {
        error = "empty or oversized image data";
        return false;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(encoded.data());
    const int len = static_cast<int>(encoded.size());
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(data, len, &w, &h, &channels)) {
        error = std::string("not a PNG or JPEG image (") + stbi_failure_reason() + ")";
        return false;
    }
    if (w <= 0 || h <= 0 || w > MAX_IMAGE_SIDE || h > MAX_IMAGE_SIDE ||
        static_cast<uint64_t>(w) * static_cast<uint64_t>(h) > maxPixels) {
        error = "image of " + std::to_string(w) + "x" + std::to_string(h) + " pixels exceeds the limit";
        return false;
    }
    stbi_uc* pixels = stbi_load_from_memory(data, len, &w, &h, &channels, 4);
    if (!pixels) {
        error = std::string("decoding failed (") + stbi_failure_reason() + ")";
        return false;
    }
    width = w;
    height = h;
    rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(pixels);
    return true;
}

}  // namespace showroom
