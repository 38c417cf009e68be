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
    // Relative brightness: 1 is a clear-day sun (100,000 lux) for a directional light; a point
    // light of 1 lights a surface 1 m away as brightly (falling off with distance squared).
    float intensity = 1.0f;
    float range = 10.0f;  // point light falloff radius, metres
    bool shadows = true;

    // Enabled lights in active objects, across scenes, in the order they were enabled.
    static const std::vector<Light*>& Active();
    static constexpr float SUN_LUX = 100000.0f;
    static constexpr float POINT_LUMEN = 100000.0f * 4.0f * 3.14159265f;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~Light() override;
};

}  // namespace showroom
