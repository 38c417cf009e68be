#pragma once

#include "CarModel.h"

#include <cstdint>
#include <vector>

namespace showroom {

// Serialises a CarModel as binary glTF 2.0: one scene, one buffer, one buffer view per
// accessor, 16-bit indices where they fit.
class GlbWriter {
public:
    // Throws std::logic_error when a primitive names a material the model does not define.
    static std::vector<uint8_t> Write(const CarModel& model);
};

}  // namespace showroom
