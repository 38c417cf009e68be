#pragma once

#include "CarModel.h"

#include <cstdint>
#include <vector>

namespace showroom {

// Bakes ambient light over the UV1 atlas by casting rays against the car's own opaque
// triangles and a ground plane at y = 0. Glass lets light through.
class LightBaker {
public:
    static constexpr int LIGHT_RAYS = 48;       // cosine-weighted, for the diffuse map
    static constexpr int REFLECTION_RAYS = 16;  // narrow lobe around the normal, for the mask
    static constexpr float MAX_DISTANCE = 3.0f; // metres; farther blockers do not shade

    struct Maps {
        std::vector<uint8_t> light;       // UvAtlas::SIZE squared, one grey byte per texel, rows top down
        std::vector<uint8_t> reflection;
    };

    // Door_FL is turned by doorDegrees about +y (0 = closed); with roofOpen the Roof panel
    // stands slid back. Only the Wheels_Sport set shades.
    static Maps Bake(const CarModel& model, float doorDegrees, bool roofOpen = false);
};

}  // namespace showroom
