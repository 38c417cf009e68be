#include "PhysicsFixture.h"
#include "engine/core/MathUtil.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"

namespace showroom::test {
namespace {

// One triangle in the plane z = 0, front face towards -z: corners (0,0), (2,0), (0,2) seen from
// the front wind counter-clockwise.
std::shared_ptr<Mesh> Triangle() {
  auto m = std::make_shared<Mesh>();
  // Seen from -z (looking along +z, x right, y up) these corners run counter-clockwise.
  m->positions = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};
  m->indices = {0, 1, 2};
  m->RecalculateBounds();
  return m;
}

class MeshColliderTest : public PhysicsTest {
 protected:
  MeshCollider* Add(const std::string& name, const std::shared_ptr<Mesh>& mesh, glm::vec3 position = glm::vec3(0)) {
    SceneObject* o = scene().CreateObject(name);
    o->transform()->SetPosition(position);
    auto* c = o->AddComponent<MeshCollider>();
    c->sharedMesh = mesh.get();
    return c;
  }
  std::shared_ptr<Mesh> triangle = Triangle();
};

TEST_F(MeshColliderTest, HitOnTheTriangleAndMissBesideIt) {
  Add("tri", triangle, {0, 0, 2});
  loop.Tick(1.f / 30.f);
  struct Case {
    glm::vec2 xy;
    bool hit;
  };
  const Case cases[] = {
      {{0.5f, 0.5f}, true},   // inside
      {{1.9f, 0.05f}, true},  // near a corner, still inside
      {{1.2f, 1.2f}, false},  // beyond the long edge
      {{-0.1f, 0.5f}, false},
      {{0.5f, -0.1f}, false},
  };
  for (const Case& c : cases) {
    auto hit = Physics::Raycast(Ray{{c.xy.x, c.xy.y, -5}, {0, 0, 1}});
    EXPECT_EQ(hit.has_value(), c.hit) << c.xy.x << "," << c.xy.y;
    if (hit && c.hit) {
      EXPECT_NEAR(hit->distance, 7.f, 1e-3f);
      EXPECT_NEAR(hit->point.x, c.xy.x, 1e-3f);
      EXPECT_NEAR(hit->point.y, c.xy.y, 1e-3f);
      EXPECT_NEAR(hit->point.z, 2.f, 1e-3f);
      EXPECT_NEAR(hit->normal.z, -1.f, 1e-4f);
    }
  }
}

TEST_F(MeshColliderTest, BackFacesAreHitOnlyWhenAskedFor) {
  Add("tri", triangle);
  loop.Tick(1.f / 30.f);
  const Ray fromBehind{{0.5f, 0.5f, 5}, {0, 0, -1}};
  EXPECT_FALSE(Physics::Raycast(fromBehind));
  Physics::queriesHitBackfaces = true;
  auto hit = Physics::Raycast(fromBehind);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 5.f, 1e-3f);
  EXPECT_NEAR(hit->normal.z, 1.f, 1e-4f) << "the normal faces the ray";
}

TEST_F(MeshColliderTest, FollowsRotationAndScaleWithTheTrianglesWorldNormal) {
  MeshCollider* c = Add("tri", triangle);
  // Turned to face -x, stretched along its local x (world z after the turn).
  c->transform()->SetRotation(math::Euler(0, 90, 0));
  c->transform()->SetLocalScale({3, 1, 1});
  loop.Tick(1.f / 30.f);
  // Local (x, y, 0) lands at world (0, y, -3x); the front now faces -x.
  auto hit = Physics::Raycast(Ray{{-5, 0.5f, -3}, {1, 0, 0}});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 5.f, 1e-3f);
  EXPECT_NEAR(hit->normal.x, -1.f, 1e-4f);
  EXPECT_FALSE(Physics::Raycast(Ray{{-5, 0.5f, -7}, {1, 0, 0}})) << "past the stretched corner at z = -6";
}

TEST_F(MeshColliderTest, MirroredScaleKeepsTheFrontFace) {
  MeshCollider* c = Add("tri", triangle);
  c->transform()->SetLocalScale({-1, 1, 1});
  loop.Tick(1.f / 30.f);
  auto hit = Physics::Raycast(Ray{{-0.5f, 0.5f, -5}, {0, 0, 1}});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->normal.z, -1.f, 1e-4f);
}

TEST_F(MeshColliderTest, UsesTheRenderersMeshWhenItHasNoneOfItsOwn) {
  SceneObject* o = scene().CreateObject("rendered");
  auto* c = o->AddComponent<MeshCollider>();
  loop.Tick(1.f / 30.f);
  const Ray ray{{0.5f, 0.5f, -5}, {0, 0, 1}};
  EXPECT_FALSE(Physics::Raycast(ray)) << "no mesh yet";
  EXPECT_FALSE(c->IsInWorld());
  // The renderer gets its mesh later (as a model fills it); the next sync picks it up.
  o->AddComponent<MeshRenderer>()->mesh = triangle.get();
  loop.Tick(1.f / 30.f);
  EXPECT_EQ(c->EffectiveMesh(), triangle.get());
  auto hit = Physics::Raycast(ray);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider.Get(), c);
  EXPECT_NEAR(hit->distance, 5.f, 1e-3f);
}

TEST_F(MeshColliderTest, AnEditedMeshIsRebuiltAndABrokenOneIsNeverHit) {
  MeshCollider* c = Add("tri", triangle);
  loop.Tick(1.f / 30.f);
  const Ray ray{{0.5f, 0.5f, -5}, {0, 0, 1}};
  ASSERT_TRUE(Physics::Raycast(ray));
  for (glm::vec3& p : triangle->positions) p.z += 1.f;
  triangle->MarkChanged();
  loop.Tick(1.f / 30.f);
  ASSERT_TRUE(Physics::Raycast(ray));
  EXPECT_NEAR(Physics::Raycast(ray)->distance, 6.f, 1e-3f);

  triangle->indices = {0, 1, 7};  // out of range
  triangle->MarkChanged();
  loop.Tick(1.f / 30.f);
  EXPECT_FALSE(Physics::Raycast(ray));
  EXPECT_FALSE(c->IsInWorld());
}

}  // namespace
}  // namespace showroom::test
