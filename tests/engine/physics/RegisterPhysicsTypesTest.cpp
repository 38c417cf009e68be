/*
 * Checks that colliders created from a parsed scene file or by copying an object keep their
 * settings and take part in raycasts. Both tests read the fields back through GetComponent, then
 * tick the loop and cast a ray, whose hit must be the very component that was created. The fixture
 * registers the physics types beforehand.
 */
#include "PhysicsFixture.h"
#include "engine/io/SceneFile.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"

namespace showroom::test {
namespace {

TEST_F(PhysicsTest, CollidersAreAuthoredInSceneFiles) {
  const char* text = R"({
    "version": 1,
    "objects": [
      { "id": 1, "name": "Car", "layer": 9,
        "transform": { "position": [0, 0, 2] },
        "components": [
          { "type": "BoxCollider", "fields": { "center": [0, 0.5, 0], "size": [2, 1, 4] } },
          { "type": "SphereCollider", "enabled": false, "fields": { "radius": 2, "isTrigger": true } },
          { "type": "CapsuleCollider", "fields": { "height": 3, "direction": 0 } },
          { "type": "MeshCollider" }
        ] }
    ]
  })";
  SceneFile::AttachTo(scene(), SceneFile::Parse(text, "colliders.scene.json", nullptr));
  SceneObject* car = scene().Find("Car");
  ASSERT_NE(car, nullptr);
  auto* box = car->GetComponent<BoxCollider>();
  auto* sphere = car->GetComponent<SphereCollider>();
  auto* capsule = car->GetComponent<CapsuleCollider>();
  // Disabled components are found too, so the sphere must be present here although it takes no
  // part in the raycast.
  ASSERT_TRUE(box && sphere && capsule && car->GetComponent<MeshCollider>());
  EXPECT_EQ(box->size, glm::vec3(2, 1, 4));
  EXPECT_EQ(box->center, glm::vec3(0, 0.5f, 0));
  EXPECT_TRUE(sphere->isTrigger);
  EXPECT_FALSE(sphere->IsEnabled());
  EXPECT_EQ(sphere->radius, 2.f);
  EXPECT_EQ(capsule->height, 3.f);
  EXPECT_EQ(capsule->direction, 0);
  EXPECT_EQ(capsule->radius, 0.5f) << "unset fields keep their defaults";

  // The ray below runs at y = 0.9: inside the box, which spans y = 0 to 1, but above the capsule,
  // which lies along x and reaches only y = 0.5.
  loop.Tick(1.f / 30.f);
  // The box face at z = 0 (centre 2, half depth 2); the disabled trigger sphere would be nearer.
  auto hit = Physics::Raycast(Ray{{0, 0.9f, -10}, {0, 0, 1}}, Physics::INFINITE_DISTANCE, Layers::GetMask({"CarMovement"}));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider.Get(), box);
  EXPECT_NEAR(hit->distance, 10.f, 1e-3f);
}

TEST_F(PhysicsTest, ACopyCarriesTheSettingsAndJoinsTheWorldOnItsOwn) {
  BoxCollider* original = Box("box", {0, 0, 0}, glm::vec3(2));
  original->isTrigger = true;
  SceneObject* copy = scene().Instantiate(*original->gameObject(), glm::vec3(0, 0, 5), glm::quat(1, 0, 0, 0));
  auto* c = copy->GetComponent<BoxCollider>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->size, glm::vec3(2));
  EXPECT_TRUE(c->isTrigger);
  // Switched off because its face at z = -1 would be hit first, at 9; the copy's face at z = 4
  // gives 14.
  original->gameObject()->SetActive(false);
  loop.Tick(1.f / 30.f);
  auto hit = Physics::Raycast(Ray{{0, 0, -10}, {0, 0, 1}});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider.Get(), c);
  EXPECT_NEAR(hit->distance, 14.f, 1e-3f);
}

}  // namespace
}  // namespace showroom::test
