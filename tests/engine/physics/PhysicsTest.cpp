/*
 * Checks Physics::Raycast against scenes of known geometry, and when changes to colliders become
 * visible to queries. The table covers single rays: each row builds a scene, the shared body ticks
 * the loop once and compares the hit with the row's figures. The separate tests cover what takes
 * several steps, such as moves, resizing, leaving the world, other scenes, masks and camera rays.
 * The shared forward ray starts at z = -10, so a face at z is hit at distance z + 10.
 */
#include <functional>

#include <glm/gtc/quaternion.hpp>

#include "PhysicsFixture.h"
#include "engine/core/MathUtil.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Camera.h"

namespace showroom::test {
namespace {

const int DEFAULT = 0, IGNORE_RAYCAST = 2, CLICKABLE = 8, CAR_MOVEMENT = 9;

// One row of the table. The setup runs on the fixture before the tick; distance and normal are
// compared only when expected is not null, so rows for a miss leave them at zero.
struct Case {
  const char* name;
  std::function<void(PhysicsTest&)> setup;
  Ray ray;
  float maxDistance;
  unsigned mask;
  QueryTriggerInteraction triggers;
  const char* expected;  // name of the object hit; null for a miss
  float distance;
  glm::vec3 normal;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Looks along +z from z = -10 unless a case says otherwise.
const Ray FORWARD{{0, 0, -10}, {0, 0, 1}};
const float INF = Physics::INFINITE_DISTANCE;
const unsigned DEF = Physics::DEFAULT_RAYCAST_LAYERS;
const auto GLOBAL = QueryTriggerInteraction::UseGlobal;

class RaycastTable : public PhysicsTest, public ::testing::WithParamInterface<Case> {};

TEST_P(RaycastTable, NearestHitOrMiss) {
  const Case& c = GetParam();
  c.setup(*this);
  loop.Tick(1.f / 30.f);  // colliders are synced before the first query of a frame
  auto hit = Physics::Raycast(c.ray, c.maxDistance, c.mask, c.triggers);
  if (!c.expected) {
    // The streamed text is evaluated only when the expectation fails, so hit is dereferenced only
    // if it holds a value.
    EXPECT_FALSE(hit.has_value()) << "hit " << hit->collider->gameObject()->name;
    return;
  }
  ASSERT_TRUE(hit.has_value());
  ASSERT_TRUE(hit->collider);
  EXPECT_EQ(hit->collider->gameObject()->name, c.expected);
  EXPECT_NEAR(hit->distance, c.distance, 2e-3f);
  const glm::vec3 p = c.ray.GetPoint(c.distance);
  EXPECT_NEAR(hit->point.x, p.x, 2e-3f);
  EXPECT_NEAR(hit->point.y, p.y, 2e-3f);
  EXPECT_NEAR(hit->point.z, p.z, 2e-3f);
  EXPECT_NEAR(hit->normal.x, c.normal.x, 1e-3f);
  EXPECT_NEAR(hit->normal.y, c.normal.y, 1e-3f);
  EXPECT_NEAR(hit->normal.z, c.normal.z, 1e-3f);
}

const glm::vec3 BACK{0, 0, -1};

// Row names become test name suffixes, so they must be unique and hold only letters, digits or
// underscores. Two rows worked out: SphereOffCentre meets a sphere of radius 1 at x = 0.6, where
// the surface lies at z = -sqrt(1 - 0.36) = -0.8, giving distance 9.2 and a normal equal to the
// hit point. ScaledBox doubles the box, so its face moves from z = -0.5 to -1 and the distance
// from 9.5 to 9.
INSTANTIATE_TEST_SUITE_P(
    Physics, RaycastTable,
    ::testing::Values(
        Case{"BoxFace", [](PhysicsTest& t) { t.Box("box", {0, 0, 0}); }, FORWARD, INF, DEF, GLOBAL, "box", 9.5f, BACK},
        Case{"NothingInTheWay", [](PhysicsTest& t) { t.Box("box", {3, 0, 0}); }, FORWARD, INF, DEF, GLOBAL, nullptr, 0, {}},
        Case{"BehindTheOrigin", [](PhysicsTest& t) { t.Box("box", {0, 0, -20}); }, FORWARD, INF, DEF, GLOBAL, nullptr, 0, {}},
        Case{"IgnoreRaycastLayerOutOfTheDefaultMask",
             [](PhysicsTest& t) { t.Box("box", {0, 0, 0}, glm::vec3(1), IGNORE_RAYCAST); }, FORWARD, INF, DEF, GLOBAL,
             nullptr, 0, {}},
        Case{"LayerInTheMask", [](PhysicsTest& t) { t.Box("box", {0, 0, 0}, glm::vec3(1), CLICKABLE); }, FORWARD, INF,
             1u << CLICKABLE, GLOBAL, "box", 9.5f, BACK},
        Case{"LayerOutOfTheMask", [](PhysicsTest& t) { t.Box("box", {0, 0, 0}, glm::vec3(1), CLICKABLE); }, FORWARD, INF,
             1u << CAR_MOVEMENT, GLOBAL, nullptr, 0, {}},
        Case{"NearerOneOnAnotherLayerIsLookedThrough",
             [](PhysicsTest& t) {
               // In the way at distance 9.5 but left out by the mask; the back box's face at z =
               // 3.5 gives 13.5.
               t.Box("front", {0, 0, 0}, glm::vec3(1), CLICKABLE);
               t.Box("back", {0, 0, 4}, glm::vec3(1), CAR_MOVEMENT);
             },
             FORWARD, INF, 1u << CAR_MOVEMENT, GLOBAL, "back", 13.5f, BACK},
        Case{"LayerChangedAfterTheColliderWasAdded",
             [](PhysicsTest& t) { t.Box("box", {0, 0, 0})->gameObject()->SetLayer(CAR_MOVEMENT); }, FORWARD, INF,
             1u << CAR_MOVEMENT, GLOBAL, "box", 9.5f, BACK},
        Case{"TriggerHitByDefault", [](PhysicsTest& t) { t.Box("box", {0, 0, 0})->isTrigger = true; }, FORWARD, INF, DEF,
             GLOBAL, "box", 9.5f, BACK},
        Case{"TriggerIgnored",
             [](PhysicsTest& t) {
               t.Box("trigger", {0, 0, 0})->isTrigger = true;
               t.Box("solid", {0, 0, 2});
             },
             FORWARD, INF, DEF, QueryTriggerInteraction::Ignore, "solid", 11.5f, BACK},
        Case{"TriggersOffGlobally",
             [](PhysicsTest& t) {
               // A static setting, which the fixture's destructor puts back for later tests.
               Physics::queriesHitTriggers = false;
               t.Box("box", {0, 0, 0})->isTrigger = true;
             },
             FORWARD, INF, DEF, GLOBAL, nullptr, 0, {}},
        Case{"TriggerAskedForDespiteTheGlobalSetting",
             [](PhysicsTest& t) {
               Physics::queriesHitTriggers = false;
               t.Box("box", {0, 0, 0})->isTrigger = true;
             },
             FORWARD, INF, DEF, QueryTriggerInteraction::Collide, "box", 9.5f, BACK},
        Case{"InactiveObject", [](PhysicsTest& t) { t.Box("box", {0, 0, 0})->gameObject()->SetActive(false); }, FORWARD,
             INF, DEF, GLOBAL, nullptr, 0, {}},
        Case{"InactiveParent",
             [](PhysicsTest& t) {
               SceneObject* parent = t.scene().CreateObject("parent");
               t.Box("box", {0, 0, 0})->transform()->SetParent(parent->transform());
               parent->SetActive(false);
             },
             FORWARD, INF, DEF, GLOBAL, nullptr, 0, {}},
        Case{"DisabledCollider",
             [](PhysicsTest& t) {
               t.Box("box", {0, 0, 0})->SetEnabled(false);
               t.Box("behind", {0, 0, 5});
             },
             FORWARD, INF, DEF, GLOBAL, "behind", 14.5f, BACK},
        Case{"ReenabledCollider",
             [](PhysicsTest& t) {
               auto* b = t.Box("box", {0, 0, 0});
               b->SetEnabled(false);
               b->SetEnabled(true);
             },
             FORWARD, INF, DEF, GLOBAL, "box", 9.5f, BACK},
        Case{"MaxDistanceShortOfTheFace", [](PhysicsTest& t) { t.Box("box", {0, 0, 0}); }, FORWARD, 9.45f, DEF, GLOBAL,
             nullptr, 0, {}},
        Case{"MaxDistanceJustPastTheFace", [](PhysicsTest& t) { t.Box("box", {0, 0, 0}); }, FORWARD, 9.55f, DEF, GLOBAL,
             "box", 9.5f, BACK},
        Case{"NearestOfSeveral",
             [](PhysicsTest& t) {
               t.Box("far", {0, 0, 6});
               t.Box("middle", {0, 0, 0});
               t.Sphere("near", {0, 0, -4}, 0.5f);
               // First along z, but it spans y = 2.5 to 3.5, so the ray at y = 0 passes below it.
               t.Box("aside", {0, 3, -8});
             },
             FORWARD, INF, DEF, GLOBAL, "near", 5.5f, BACK},
        Case{"NearestOfTheOnesThatMayBeHit",
             [](PhysicsTest& t) {
               // Only middle qualifies: far's face is at distance 15.5, beyond the limit of 12,
               // and near, which would be hit at 5.5, is disabled.
               t.Box("far", {0, 0, 6});
               t.Box("middle", {0, 0, 0});
               t.Sphere("near", {0, 0, -4}, 0.5f)->SetEnabled(false);
             },
             FORWARD, 12.f, DEF, GLOBAL, "middle", 9.5f, BACK},
        Case{"SphereOffCentre",
             [](PhysicsTest& t) { t.Sphere("ball", {0, 0, 0}, 1.f); },
             Ray{{0.6f, 0, -10}, {0, 0, 1}}, INF, DEF, GLOBAL, "ball", 10.f - 0.8f, glm::vec3(0.6f, 0, -0.8f)},
        Case{"ScaledBox",
             [](PhysicsTest& t) { t.Box("box", {0, 0, 0})->transform()->SetLocalScale(glm::vec3(2.f)); }, FORWARD, INF,
             DEF, GLOBAL, "box", 9.f, BACK},
        Case{"BoxCentreInLocalSpace",
             [](PhysicsTest& t) {
               auto* b = t.Box("box", {0, 0, 0});
               // The rotation carries this offset to world (0, 0, 1), so the face sits at z = 0.5
               // and the distance is 10.5.
               b->center = {1, 0, 0};
               b->transform()->SetRotation(math::Euler(0, -90, 0));  // local +x now points to world +z
             },
             FORWARD, INF, DEF, GLOBAL, "box", 10.5f, BACK},
        Case{"CapsuleCapAlongItsAxis",
             [](PhysicsTest& t) {
               auto* c = t.scene().CreateObject("capsule")->AddComponent<CapsuleCollider>();
               // Direction 2 is the z axis, along the ray. Height includes both caps: half of 4
               // puts the tip at z = -2, hence 8; caps added on top would give 7.5.
               c->direction = 2;
               c->height = 4.f;
               c->radius = 0.5f;
             },
             FORWARD, INF, DEF, GLOBAL, "capsule", 8.f, BACK},
        Case{"CapsuleSideAcrossItsAxis",
             [](PhysicsTest& t) {
               auto* c = t.scene().CreateObject("capsule")->AddComponent<CapsuleCollider>();
               // Direction 1 is the y axis. The straight side spans y = -1.5 to 1.5, so the ray at
               // 1.2 still meets it at z = -0.5, with a flat normal and not a cap's tilted one.
               c->direction = 1;
               c->height = 4.f;
               c->radius = 0.5f;
             },
             Ray{{0, 1.2f, -10}, {0, 0, 1}}, INF, DEF, GLOBAL, "capsule", 9.5f, BACK},
        Case{"ZeroDirection", [](PhysicsTest& t) { t.Box("box", {0, 0, 0}); }, Ray{{0, 0, -10}, {0, 0, 0}}, INF, DEF,
             GLOBAL, nullptr, 0, {}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, MovesOfTheTransformReachTheWorldOncePerFrame) {
  BoxCollider* box = Box("box", {0, 0, 0});
  loop.Tick(1.f / 30.f);
  const Ray atOrigin = FORWARD;
  const Ray atFive{{5, 0, -10}, {0, 0, 1}};
  // This first query of the frame uses up its sync, which is what hides the move below until the
  // next tick.
  ASSERT_TRUE(Physics::Raycast(atOrigin));

  box->transform()->SetPosition({5, 0, 0});
  // Still this frame: the world was synced before the first query and is not synced again.
  EXPECT_TRUE(Physics::Raycast(atOrigin));
  EXPECT_FALSE(Physics::Raycast(atFive));

  loop.Tick(1.f / 30.f);
  EXPECT_FALSE(Physics::Raycast(atOrigin));
  auto hit = Physics::Raycast(atFive);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);

  // A move of the parent moves the child's collider too; an explicit sync needs no new frame.
  SceneObject* parent = scene().CreateObject("parent");
  // The parent is still at the origin here, so the box stays at x = 5; moving the parent by 3
  // along z then puts the face at z = 2.5, hence 12.5.
  box->transform()->SetParent(parent->transform());
  parent->transform()->SetPosition({0, 0, 3});
  Physics::SyncTransforms();
  hit = Physics::Raycast(atFive);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 12.5f, 1e-3f);
}

// The size is written straight to the field, and the first query after the next tick must see it.
// With size 4 the face moves to z = -2, so the distance drops from 9.5 to 8.
TEST_F(PhysicsTest, SettingsChangedAfterAddingTakeEffectAtTheNextSync) {
  BoxCollider* box = Box("box", {0, 0, 0});
  loop.Tick(1.f / 30.f);
  ASSERT_NEAR(Physics::Raycast(FORWARD)->distance, 9.5f, 1e-3f);
  box->size = glm::vec3(4.f);
  loop.Tick(1.f / 30.f);
  EXPECT_NEAR(Physics::Raycast(FORWARD)->distance, 8.f, 1e-3f);
}

// Unlike a moved transform, membership changes at once: the counts are checked right after each
// call, with no tick or sync in between.
TEST_F(PhysicsTest, CollidersLeaveTheWorldWhenDisabledOrDestroyed) {
  const size_t before = Physics::ColliderCount();
  BoxCollider* a = Box("a", {0, 0, 0});
  BoxCollider* b = Box("b", {0, 0, 2});
  EXPECT_EQ(Physics::ColliderCount(), before + 2);
  a->gameObject()->SetActive(false);
  EXPECT_EQ(Physics::ColliderCount(), before + 1);
  scene().DestroyImmediate(b->gameObject());
  EXPECT_EQ(Physics::ColliderCount(), before);
  EXPECT_FALSE(Physics::Raycast(FORWARD));
  // Reactivated after this frame's first query, yet the next query must already find it.
  a->gameObject()->SetActive(true);
  auto hit = Physics::Raycast(FORWARD);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider.Get(), a);
}

TEST_F(PhysicsTest, CollidersOfAnotherSceneAreNotHit) {
  auto other = std::make_unique<Scene>("other");
  SceneObject* o = other->CreateObject("elsewhere");
  o->AddComponent<BoxCollider>();
  // Synced before the query, so a miss cannot come from the collider not having been synced yet.
  Physics::SyncTransforms();
  EXPECT_FALSE(Physics::Raycast(FORWARD)) << "only the active scene's colliders";
  Box("here", {0, 0, 0});
  auto hit = Physics::Raycast(FORWARD);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->gameObject()->name, "here");
}

// Each known name sets the bit of its layer and an unknown name sets none, so a mask built only
// from unknown names is 0 and hits nothing. Layers 8 and 9 together give 256 + 512 = 768.
TEST_F(PhysicsTest, LayerMasksComeFromLayerNames) {
  EXPECT_EQ(Layers::GetMask({"Clickable"}), 1u << CLICKABLE);
  EXPECT_EQ(Layers::GetMask({"Clickable", "CarMovement"}), (1u << CLICKABLE) | (1u << CAR_MOVEMENT));
  EXPECT_EQ(Layers::GetMask({"NoSuchLayer"}), 0u);
  Box("box", {0, 0, 0}, glm::vec3(1), CAR_MOVEMENT);
  loop.Tick(1.f / 30.f);
  EXPECT_TRUE(Physics::Raycast(FORWARD, INF, Layers::GetMask({"CarMovement"})));
  EXPECT_FALSE(Physics::Raycast(FORWARD, INF, Layers::GetMask({"Clickable"})));
  EXPECT_FALSE(Physics::Raycast(FORWARD, INF, Layers::GetMask({"NoSuchLayer"})));
}

TEST_F(PhysicsTest, RayFromTheCameraThroughAScreenPointHitsWhatIsDrawnThere) {
  SceneObject* camObject = scene().CreateObject("Main Camera");
  camObject->tag = "MainCamera";
  auto* cam = camObject->AddComponent<Camera>();
  camObject->transform()->SetPosition({0, 0, -10});
  Box("box", {2, 1, 0}, glm::vec3(0.5f));
  loop.Tick(1.f / 30.f);
  // The centre of the box's front face, at z = -0.25 because the half depth is 0.25. The ray cast
  // back through its pixel must return to the same point.
  const glm::vec3 pixel = cam->WorldToScreenPoint({2, 1, -0.25f});
  auto hit = Physics::Raycast(cam->ScreenPointToRay(glm::vec2(pixel)));
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.x, 2.f, 1e-3f);
  EXPECT_NEAR(hit->point.y, 1.f, 1e-3f);
  EXPECT_NEAR(hit->point.z, -0.25f, 1e-3f);
  // Centre of the 1280 by 720 screen set by the fixture: this ray runs along the camera's axis at
  // x = 0 and misses the box, which starts at x = 1.75.
  EXPECT_FALSE(Physics::Raycast(cam->ScreenPointToRay(glm::vec2(640, 360))));
}

}  // namespace
}  // namespace showroom::test
