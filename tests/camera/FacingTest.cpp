/*
 * Places markers and labels around a main camera at the origin and checks, after one frame, how
 * three components turn or scale them. FaceCamera turns an object away from the camera and scales
 * it in proportion to distance, LookAt only turns it, and ScaleUIByDistance only has its scaling
 * checked. With the camera at the origin, an object's position is also its offset from the camera,
 * so expected directions are normalized positions.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CameraFixture.h"
#include "camera/FaceCamera.h"
#include "camera/LookAt.h"
#include "camera/ScaleUIByDistance.h"

namespace showroom::test {
namespace {

// The main camera stands at the origin (nothing moves it here).
class FacingTest : public CameraFixture {
 protected:
  SceneObject* Marker(glm::vec3 at) {
    SceneObject* o = scene().CreateObject("Marker");
    o->transform()->SetPosition(at);
    o->transform()->SetLocalScale({5.f, 1.f, 0.5f});  // the scene's scale is overwritten
    return o;
  }
  static void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
  }
};

TEST_F(FacingTest, FaceCameraTurnsAwayFromTheCameraAndHasScaleOneAtOneAndAHalfUnits) {
  struct Case { glm::vec3 at; float scale; };
  // The scale is distance / 1.5: (0, 0.9, -1.2) is 1.5 away and gives 1, while (4, 3, 0) is 5 away
  // and gives about 3.33.
  for (Case c : {Case{{0.f, 0.f, 1.5f}, 1.f}, Case{{3.f, 0.f, 0.f}, 2.f}, Case{{0.f, 0.9f, -1.2f}, 1.f},
                 Case{{4.f, 3.f, 0.f}, 5.f / 1.5f}}) {
    SceneObject* o = Marker(c.at);
    o->AddComponent<FaceCamera>();
    h.Step();
    ExpectNear(o->transform()->localScale(), glm::vec3(c.scale));
    ExpectNear(o->transform()->forward(), glm::normalize(c.at));
    ExpectNear(o->transform()->position(), c.at);
    scene().DestroyImmediate(o);
  }
}

TEST_F(FacingTest, FaceCameraFollowsTheCameraEveryFrame) {
  SceneObject* o = Marker({0.f, 0.f, 3.f});
  o->AddComponent<FaceCamera>();
  h.Step();
  ExpectNear(o->transform()->localScale(), glm::vec3(2.f));
  // The marker at z = 3 is now 1.5 away with the camera beyond it, so the scale halves and forward
  // flips to -z.
  cameraObject->transform()->SetPosition({0.f, 0.f, 4.5f});  // now on the other side
  h.Step();
  ExpectNear(o->transform()->localScale(), glm::vec3(1.f));
  ExpectNear(o->transform()->forward(), {0.f, 0.f, -1.f});
}

TEST_F(FacingTest, FaceCameraAtTheCameraPositionHasScaleZero) {
  SceneObject* o = Marker({0.f, 0.f, 0.f});
  o->AddComponent<FaceCamera>();
  h.Step();
  ExpectNear(o->transform()->localScale(), glm::vec3(0.f));
  // With no offset there is no direction to turn to, and normalizing a zero vector could put NaN
  // into the rotation.
  glm::quat r = o->transform()->rotation();
  EXPECT_FALSE(std::isnan(r.w) || std::isnan(r.x) || std::isnan(r.y) || std::isnan(r.z));
}

TEST_F(FacingTest, LookAtOnlyTurns) {
  SceneObject* o = Marker({2.f, 2.f, 0.f});
  auto* look = o->AddComponent<LookAt>();
  h.Step();
  ExpectNear(o->transform()->forward(), glm::normalize(glm::vec3(2.f, 2.f, 0.f)));
  ExpectNear(o->transform()->up(), glm::normalize(glm::vec3(-1.f, 1.f, 0.f)));  // world up as the hint
  // A quaternion and its negative are the same rotation, so the absolute value of the dot product
  // is compared with 1.
  EXPECT_NEAR(std::fabs(glm::dot(look->TargetRotation(), o->transform()->rotation())), 1.f, 1e-5f);
  ExpectNear(o->transform()->localScale(), {5.f, 1.f, 0.5f});
}

TEST_F(FacingTest, ScaleUIByDistanceGrowsWithTheSquareRootOfTheDistance) {
  struct Case { float distance, factor, scale; };
  // The scale is sqrt(distance * factor): 40 * 0.1 = 4 gives 2. A negative product, as in 10 *
  // -0.1, gives 0 rather than the NaN of a negative root.
  for (Case c : {Case{10.f, 0.1f, 1.f}, Case{40.f, 0.1f, 2.f}, Case{1.5f, 0.1f, std::sqrt(0.15f)},
                 Case{10.f, 0.4f, 2.f}, Case{10.f, -0.1f, 0.f}}) {
    SCOPED_TRACE(testing::Message() << c.distance << " " << c.factor);
    SceneObject* o = scene().CreateObject("Label");
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetPosition({0.f, 0.f, c.distance});
    rt->SetLocalScale({3.f, 1.f, 1.f});
    auto* s = o->AddComponent<ScaleUIByDistance>();
    s->scaleFactor = c.factor;
    h.Step();
    ExpectNear(rt->localScale(), glm::vec3(c.scale));
    scene().DestroyImmediate(o);
  }
}

TEST_F(FacingTest, WithoutAMainCameraNothingChanges) {
  // Disabling the component is enough to leave no main camera, even though its object keeps the
  // MainCamera tag.
  camera->SetEnabled(false);
  SceneObject* o = Marker({0.f, 0.f, 3.f});
  o->AddComponent<FaceCamera>();
  o->AddComponent<LookAt>();
  h.Step();
  ExpectNear(o->transform()->localScale(), {5.f, 1.f, 0.5f});
  ExpectNear(o->transform()->forward(), {0.f, 0.f, 1.f});
}

}  // namespace
}  // namespace showroom::test
