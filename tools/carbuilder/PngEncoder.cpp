/*
 * Wraps stb_image_write so that PNG data lands in a byte vector instead of a file. Both encoders
 * check the buffer size, then let the library hand its output to Append.
 */
#include "PngEncoder.h"

// Private copy of the writer: static linkage keeps it from clashing with libstb elsewhere.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace showroom {

namespace {
void Append(void* context, void* data, int size) {
    // The context is the address of the encoder's local vector; chunks are added in the order they
    // arrive.
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    auto* bytes = static_cast<uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

std::vector<uint8_t> PngEncoder::EncodeGrey(const std::vector<uint8_t>& pixels, int width, int height) {
    std::vector<uint8_t> out;
    // The size is multiplied as size_t to avoid int overflow. An empty result signals bad input or
    // a failed write.
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        return out;
    if (!stbi_write_png_to_func(Append, &out, width, height, 1, pixels.data(), width)) out.clear();
    return out;
}

std::vector<uint8_t> PngEncoder::EncodeRgb(const std::vector<uint8_t>& pixels, int width, int height) {
    std::vector<uint8_t> out;
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 3u)
        return out;
    // The last argument is the row stride in bytes, so rows must be packed without padding.
    if (!stbi_write_png_to_func(Append, &out, width, height, 3, pixels.data(), width * 3)) out.clear();
    return out;
}

}  // namespace showroom
