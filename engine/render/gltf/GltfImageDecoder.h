#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace showroom {

// Decodes PNG or JPEG bytes to RGBA8. Refuses images above maxPixels before allocating them.
bool DecodeImageRgba8(std::span<const uint8_t> encoded, uint64_t maxPixels, int& width, int& height,
                      std::vector<uint8_t>& rgba, std::string& error);

}  // namespace showroom
