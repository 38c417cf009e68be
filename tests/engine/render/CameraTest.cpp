#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace showroom {
namespace {

using test::RenderTest;

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(RenderTest, MainCameraPrefersTheTaggedEnabledOne) {
    EXPECT_EQ(Camera::main(), nullptr);
    auto* first = scene().CreateObject("First")->AddComponent<Camera>();
    auto* tagged = scene().CreateObject("Main Camera")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), first);  // no tag yet: the first enabled one
    tagged->gameObject()->tag = "MainCamera";
    EXPECT_EQ(Camera::main(), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::main(), first);
    tagged->SetEnabled(true);
    tagged->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(RenderTest, ScreenPointRaysGoThroughThePixel) {
    auto* cam = scene().CreateObject("cam")->AddComponent<Camera>();
    cam->fieldOfView = 90.0f;
    cam->nearClipPlane = 0.5f;
    cam->transform()->SetPosition({1, 2, 3});
    struct Case {
        glm::vec2 pixel;
        glm::vec3 direction;  // unnormalised, camera at rest (looking +z)
    };
    // 1280x720, vertical fov 90: tan 45 = 1, horizontal half-extent 16/9.
    const Case cases[] = {
        {{640, 360}, {0, 0, 1}},
        {{1280, 360}, {16.0f / 9.0f, 0, 1}},
        {{0, 720}, {-16.0f / 9.0f, 1, 1}},
        {{640, 0}, {0, -1, 1}},  // y up: row 0 is the bottom
    };
    for (const Case& c : cases) {
        Ray r = cam->ScreenPointToRay(c.pixel);
        glm::vec3 d = glm::normalize(c.direction);
        ExpectNear(r.direction, d);
        ExpectNear(r.origin, glm::vec3(1, 2, 3) + c.direction * 0.5f);  // on the near plane
        // And back: a point along the ray lands on the same pixel at its view depth.
        glm::vec3 s = cam->WorldToScreenPoint(r.GetPoint(7.0f));
        EXPECT_NEAR(s.x, c.pixel.x, 1e-2f);
        EXPECT_NEAR(s.y, c.pixel.y, 1e-2f);
    }
    // A turned camera: yaw 90 looks along +x, its right is -z.
    cam->transform()->SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    ExpectNear(cam->ScreenPointToRay(glm::vec2(640, 360)).direction, {1, 0, 0});
    ExpectNear(cam->ScreenPointToRay(glm::vec2(1280, 360)).direction, glm::normalize(glm::vec3(1, 0, -16.0f / 9.0f)));
    glm::vec3 p = cam->WorldToScreenPoint({1 + 4, 2, 3});
    ExpectNear(p, {640, 360, 4});
    ExpectNear(cam->ScreenToWorldPoint({640, 360, 4}), {5, 2, 3});
    // Behind the camera the depth is negative.
    EXPECT_LT(cam->WorldToScreenPoint({-5, 2, 3}).z, 0.0f);
}

TEST_F(RenderTest, ProjectionAgreesWithScreenPoints) {
    auto* cam = scene().CreateObject("cam")->AddComponent<Camera>();
    cam->transform()->SetPosition({0, 1, -5});
    cam->transform()->SetRotation(glm::angleAxis(glm::radians(20.0f), glm::vec3(1, 0, 0)));
    glm::vec3 world(0.7f, 0.2f, 3.0f);
    glm::vec4 clip = cam->projectionMatrix() * cam->worldToCameraMatrix() * glm::vec4(world, 1.0f);
    glm::vec3 ndc = glm::vec3(clip) / clip.w;
    glm::vec3 s = cam->WorldToScreenPoint(world);
    EXPECT_NEAR((ndc.x + 1) * 0.5f * 1280.0f, s.x, 1e-2f);
    EXPECT_NEAR((ndc.y + 1) * 0.5f * 720.0f, s.y, 1e-2f);
}

}  // namespace
}  // namespace showroom
