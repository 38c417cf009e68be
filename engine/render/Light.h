#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/LightType.h"

namespace showroom {

// A light along its transform's +z (directional) or at its position (point). The first enabled
// directional light is the scene's sun (it always casts shadows); the others are extra lights.
class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::White();
    // Directional: illuminance in lux; point: luminous power in lumen.
    float intensity = 100000.0f;
    float range = 10.0f;  // point light falloff radius, metres
    bool shadows = true;

    // Enabled lights in active objects, across scenes, in the order they were enabled.
    static const std::vector<Light*>& Active();
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~Light() override;
};

}  // namespace showroom
