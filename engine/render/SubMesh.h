#pragma once

#include <cstdint>

namespace showroom {

// A range of a mesh's index list drawn with one material slot.
struct SubMesh {
    uint32_t indexOffset = 0;
    uint32_t indexCount = 0;
};

}  // namespace showroom
