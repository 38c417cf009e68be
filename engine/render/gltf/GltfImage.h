#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace showroom {

// An image decoded to tightly packed RGBA8, rows top-down as stored in the file.
struct GltfImage {
    std::string name;
    std::string uri;  // empty for images stored in a buffer view or a data URI
    std::string mimeType;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    bool placeholder = false;  // the file's picture could not be decoded: 1x1 white instead
};

}  // namespace showroom
