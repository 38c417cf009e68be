#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace showroom {

// Longest side of an image, whatever its pixel count: what every renderer we ship can sample.
constexpr int MAX_IMAGE_SIDE = 8192;

// Decodes PNG or JPEG bytes to RGBA8. Refuses images above maxPixels, or with a side above
// MAX_IMAGE_SIDE, before allocating them.
bool DecodeImageRgba8(std::span<const uint8_t> encoded, uint64_t maxPixels, int& width, int& height,
                      std::vector<uint8_t>& rgba, std::string& error);

}  // namespace showroom
