#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/Ray.h"

namespace showroom {

class Scene;

// Perspective camera looking along its transform's +z, y up. Screen points are pixels with the
// origin at the bottom-left and y up; the viewport is the whole Screen.
class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // Shows where no skybox is drawn.
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

    // The first enabled camera of the active scene (in the order they were enabled) whose object
    // is tagged "MainCamera", else the first enabled camera; null when there is none.
    static Camera* main();
    static Camera* MainOf(const Scene& scene);

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // A ray from the near plane through the pixel, in world space.
    Ray ScreenPointToRay(const glm::vec2& pixel) const;
    Ray ScreenPointToRay(const glm::vec3& pixel) const { return ScreenPointToRay(glm::vec2(pixel)); }
    // x, y in pixels; z the distance in front of the camera along its view axis (negative behind).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // Inverse of WorldToScreenPoint: z is the distance along the view axis.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& pixel) const;

    // World-to-camera (camera frame: x right, y up, z forward) and camera-to-clip (left-handed,
    // depth -1..1) matrices.
    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix() const;

    // Enabled cameras in active objects, across scenes, in the order they were enabled.
    static const std::vector<Camera*>& Active();
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~Camera() override;
};

}  // namespace showroom
