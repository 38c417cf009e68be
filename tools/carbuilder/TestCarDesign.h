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
    // The sliding roof panel's origin (the top of its centre) closed, in the roof's opening, and
    // open, slid back over the rear of the roof.
    static constexpr glm::vec3 ROOF_CLOSED_POSITION{0.0f, 1.40f, -0.16f};
    static constexpr glm::vec3 ROOF_OPEN_POSITION{0.0f, 1.46f, -0.78f};
    // The roof's opening, x -ROOF_OPENING_HALF_WIDTH..+ROOF_OPENING_HALF_WIDTH and z between these.
    static constexpr float ROOF_OPENING_HALF_WIDTH = 0.45f;
    static constexpr float ROOF_OPENING_FRONT = 0.14f;
    static constexpr float ROOF_OPENING_BACK = -0.46f;
    // Angle (degrees, about +x) that lays the wiper's local +y along the windscreen's normal.
    static constexpr float WIPER_TILT_DEGREES = 39.7f;

    static CarModel Build();
};

}  // namespace showroom
