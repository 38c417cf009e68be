/*
 * Checks where a screen-space camera canvas stands, how large it is, which pixels its boxes are
 * drawn on and what a raycast at a pixel hits. Each test sets the render mode, adds boxes, runs a
 * frame with h.Step() so that the canvas is laid out, and only then reads the results. The same
 * canvas without a camera is expected to behave as an overlay.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiTestScene.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiRenderer.h"

namespace showroom::testing {
namespace {

// A screen-space canvas drawn in front of a camera: it stands in the scene at the plane distance,
// yet boxes land on the same pixels as on an overlay and are hit there.
class ScreenSpaceCameraCanvasTest : public UiTestScene {
 protected:
  // Moved and turned off the axes, so that a canvas placed without regard to the camera's pose
  // fails the checks. The 50 degree view gives the half angle of 25 used below.
  Camera* MakeCamera() {
    SceneObject* o = scene().CreateObject("Camera");
    o->transform()->SetPosition({1.f, 2.f, 3.f});
    o->transform()->SetRotation(math::Euler(10.f, 30.f, 0.f));
    auto* cam = o->AddComponent<Camera>();
    cam->fieldOfView = 50.f;
    return cam;
  }
  static void ExpectNear(glm::vec3 a, glm::vec3 b, float eps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
  }
};

TEST_F(ScreenSpaceCameraCanvasTest, StandsAtThePlaneFacingTheCameraAndCoversTheScreen) {
  Camera* cam = MakeCamera();
  canvas->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
  canvas->worldCamera = cam;
  canvas->planeDistance = 10.f;
  Image* centre = MakeBox("centre", nullptr, {1280.f, 720.f}, {400.f, 200.f});
  Image* corner = MakeBox("corner", nullptr, {400.f, 300.f}, {200.f, 200.f});
  h.Step();

  const Transform* ct = cam->transform();
  ExpectNear(canvasRect->position(), ct->position() + ct->forward() * 10.f, 1e-4f);
  // A quaternion and its negation are the same rotation, so the dot product may be 1 or -1.
  EXPECT_NEAR(std::abs(glm::dot(canvasRect->rotation(), ct->rotation())), 1.f, 1e-5f);
  // The view is 2 x 10 x tan 25 high there, over 1440 canvas units.
  EXPECT_NEAR(canvasRect->localScale().x, 20.f * std::tan(glm::radians(25.f)) / 1440.f, 1e-6f);
  EXPECT_EQ(canvas->EventCamera(), cam);

  UiDrawList list;
  UiRenderer::Build(scene(), list);
  ASSERT_EQ(list.size(), 2u);
  // A 400x200 box centred on (1280, 720) runs from 1080 to 1480 and from 620 to 820.
  EXPECT_NEAR(list.items[0].corners[0].x, 1080.f, 0.5f);
  EXPECT_NEAR(list.items[0].corners[0].y, 620.f, 0.5f);
  EXPECT_NEAR(list.items[0].corners[2].x, 1480.f, 0.5f);
  EXPECT_NEAR(list.items[0].corners[2].y, 820.f, 0.5f);

  auto hits = eventSystem->RaycastAll({400.f, 300.f});
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].gameObject.Get(), corner->gameObject());
  // Pixel (400, 300) is 880 and 420 pixels off the centre, about 5.7 and 2.7 units on the plane,
  // which puts it about 11.8 units from the camera.
  EXPECT_GT(hits[0].distance, 10.f) << "off the view axis, farther than the plane";
  hits = eventSystem->RaycastAll({1280.f, 720.f});
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].gameObject.Get(), centre->gameObject());
  EXPECT_NEAR(hits[0].distance, 10.f, 1e-2f);

  // It follows the camera.
  cam->transform()->SetPosition({-4.f, 1.f, 0.f});
  h.Step();
  ExpectNear(canvasRect->position(), glm::vec3(-4.f, 1.f, 0.f) + ct->forward() * 10.f, 1e-4f);
}

TEST_F(ScreenSpaceCameraCanvasTest, WithoutACameraItIsAnOverlay) {
  canvas->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
  MakeBox("box", nullptr, {400.f, 300.f}, {200.f, 200.f});
  h.Step();
  EXPECT_EQ(canvas->EventCamera(), nullptr);
  ExpectNear(canvasRect->position(), glm::vec3(1280.f, 720.f, 0.f), 1e-4f);
  auto hits = eventSystem->RaycastAll({400.f, 300.f});
  ASSERT_EQ(hits.size(), 1u);
  // An overlay has no depth, so the distance is exactly 0.
  EXPECT_EQ(hits[0].distance, 0.f);
}

}  // namespace
}  // namespace showroom::testing
