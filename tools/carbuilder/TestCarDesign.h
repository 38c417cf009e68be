#pragma once

#include "CarModel.h"

#include <glm/glm.hpp>

namespace showroom {

// Geometry and materials of the small test car. glTF frame: +y up, front along +z, the car's
// left side on +x (the driver door is front left), metres, wheels standing on y = 0.
class TestCarDesign {
public:
    static constexpr float LENGTH = 4.4f;
    static constexpr float WIDTH = 1.8f;
    static constexpr float HEIGHT = 1.4f;
    // Door_FL's origin: the front edge of the door on the outer skin.
    static constexpr glm::vec3 DOOR_HINGE{0.9f, 0.0f, 0.85f};
    // Rotation about +y that swings Door_FL fully open (outwards, towards +x).
    static constexpr float DOOR_OPEN_DEGREES = -60.0f;

    static CarModel Build();
};

}  // namespace showroom
