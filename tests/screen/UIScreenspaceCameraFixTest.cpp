/*
 * Checks that UIScreenspaceCameraFix sets the canvas to unit local scale and world depth 90 in the
 * first frame, keeps x and y, and leaves later changes alone.
 */
#include <gtest/gtest.h>

#include "app/RegisterSystemTypes.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/TestHarness.h"
#include "screen/UIScreenspaceCameraFix.h"

namespace showroom {
namespace {

TEST(UIScreenspaceCameraFix, BeforeTheFirstFrameUnitScaleAndDepthNinetyOnce) {
  RegisterSystemTypes();
  TestHarness h;
  Scene::SetActive(&h.scene());
  SceneObject* parent = h.scene().CreateObject("Rig");
  parent->transform()->SetPosition({0.f, 0.f, 5.f});
  SceneObject* canvas = h.scene().CreateObject("Canvas", parent->transform());
  // World positions: under a parent at z = 5, depth 12 is local 7. A fix that wrote 90 as local
  // depth would read back as 95 below.
  canvas->transform()->SetPosition({3.f, -2.f, 12.f});
  canvas->transform()->SetLocalScale({0.01f, 0.02f, 0.03f});
  canvas->AddComponent<UIScreenspaceCameraFix>();
  h.Step();
  glm::vec3 p = canvas->transform()->position();
  EXPECT_FLOAT_EQ(p.x, 3.f);
  EXPECT_FLOAT_EQ(p.y, -2.f);
  EXPECT_FLOAT_EQ(p.z, 90.f) << "world depth, whatever the parent";
  EXPECT_EQ(canvas->transform()->localScale(), glm::vec3(1.f));
  // Only before the first frame.
  canvas->transform()->SetPosition({3.f, -2.f, 1.f});
  // A second correction would pull z back to 90.
  h.Step();
  EXPECT_FLOAT_EQ(canvas->transform()->position().z, 1.f);
  Scene::SetActive(nullptr);
}

}  // namespace
}  // namespace showroom
