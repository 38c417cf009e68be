/*
 * Tracks enabled cameras and converts between world space and screen pixels. OnEnable and
 * OnDisable maintain one shared list, from which MainOf picks a scene's camera. The conversions
 * read the transform and the Screen size afresh on each call, so nothing needs refreshing after a
 * move or resize. View space looks along +z, and pixel y grows upwards.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"

namespace showroom {

Camera* Camera::main() {
    Scene* scene = Scene::Active();
    return scene ? MainOf(*scene) : nullptr;
}

namespace {
std::vector<Camera*>& ActiveCameras() {
    static std::vector<Camera*> list;
    return list;
}
}  // namespace

const std::vector<Camera*>& Camera::Active() { return ActiveCameras(); }

void Camera::OnEnable() {
    auto& l = ActiveCameras();
    // The search keeps a camera from being listed twice if it is enabled again.
    if (std::find(l.begin(), l.end(), this) == l.end()) l.push_back(this);
}

void Camera::OnDisable() {
    auto& l = ActiveCameras();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

void Camera::OnDestroy() { OnDisable(); }
// Leaves the list here too, so no pointer to a dead camera stays in it; removing an absent one
// changes nothing.
Camera::~Camera() { OnDisable(); }

// A camera tagged "MainCamera" wins at once; otherwise the one enabled earliest in this scene is
// taken, or null if there is none.
Camera* Camera::MainOf(const Scene& scene) {
    Camera* first = nullptr;
    for (Camera* c : ActiveCameras()) {
        if (c->scene() != &scene || !c->IsActiveAndEnabled()) continue;
        if (c->gameObject()->tag == "MainCamera") return c;
        if (!first) first = c;
    }
    return first;
}

int Camera::pixelWidth() const { return Screen::width; }
int Camera::pixelHeight() const { return Screen::height; }
float Camera::aspect() const { return float(pixelWidth()) / float(pixelHeight() > 0 ? pixelHeight() : 1); }

namespace {
// Camera frame: position and unit axes, without scale.
struct Frame {
    glm::vec3 position{0.0f}, right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
};
// Without a transform the frame stays at the origin, looking along +z.
Frame FrameOf(const Component& c) {
    Frame f;
    if (const Transform* t = c.transform()) {
        f.position = t->position();
        glm::quat q = t->rotation();
        f.right = q * glm::vec3(1, 0, 0);
        f.up = q * glm::vec3(0, 1, 0);
        f.forward = q * glm::vec3(0, 0, 1);
    }
    return f;
}
}  // namespace

Ray Camera::ScreenPointToRay(const glm::vec2& pixel) const {
    Frame f = FrameOf(*this);
    float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // Maps pixels 0 to width onto -1 to 1: pixel 600 of 800 gives 0.5.
    float nx = 2.0f * pixel.x / float(pixelWidth()) - 1.0f;
    float ny = 2.0f * pixel.y / float(pixelHeight()) - 1.0f;
    // Direction with unit length along the view axis, so scaling by near lands on the near plane.
    glm::vec3 d = f.forward + f.right * (nx * tanHalf * aspect()) + f.up * (ny * tanHalf);
    Ray r;
    r.origin = f.position + d * nearClipPlane;
    r.direction = glm::normalize(d);
    return r;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    Frame f = FrameOf(*this);
    glm::vec3 v = world - f.position;
    float x = glm::dot(v, f.right), y = glm::dot(v, f.up), z = glm::dot(v, f.forward);
    float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // Keeps the divisions below finite for a point in the camera's own plane, and preserves the
    // sign of z.
    if (std::abs(z) < 1e-12f) z = z < 0 ? -1e-12f : 1e-12f;
    float nx = x / (z * tanHalf * aspect());
    float ny = y / (z * tanHalf);
    // The returned z is depth along the view axis, negative behind the camera.
    return {(nx + 1.0f) * 0.5f * float(pixelWidth()), (ny + 1.0f) * 0.5f * float(pixelHeight()), z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& pixel) const {
    Frame f = FrameOf(*this);
    float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    float nx = 2.0f * pixel.x / float(pixelWidth()) - 1.0f;
    float ny = 2.0f * pixel.y / float(pixelHeight()) - 1.0f;
    glm::vec3 d = f.forward + f.right * (nx * tanHalf * aspect()) + f.up * (ny * tanHalf);
    // Since d advances one unit along forward, pixel.z is view depth, not distance, which makes
    // this the inverse of WorldToScreenPoint.
    return f.position + d * pixel.z;
}

glm::mat4 Camera::worldToCameraMatrix() const {
    Frame f = FrameOf(*this);
    glm::mat4 m(1.0f);
    // GLM indexes columns, so the axes end up in the rows: the transpose, which inverts the
    // rotation.
    m[0] = glm::vec4(f.right.x, f.up.x, f.forward.x, 0.0f);
    m[1] = glm::vec4(f.right.y, f.up.y, f.forward.y, 0.0f);
    m[2] = glm::vec4(f.right.z, f.up.z, f.forward.z, 0.0f);
    m[3] = glm::vec4(-glm::dot(f.right, f.position), -glm::dot(f.up, f.position), -glm::dot(f.forward, f.position), 1.0f);
    return m;
}

glm::mat4 Camera::projectionMatrix() const {
    // The left-handed form matches the +z view direction above; depth runs from -1 to 1.
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

}  // namespace showroom
