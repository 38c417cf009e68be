/*
 * Checks how local position, rotation and scale combine into world values, and how children are
 * attached and ordered. Values are set on small hierarchies and read back at once. No test steps a
 * frame, so world values, sibling indexes and versions must be current right after each setter.
 */
#include "CoreFixture.h"
#include "engine/core/MathUtil.h"

using namespace showroom;
using namespace showroom::test;

namespace {

// The default tolerance suits positions; angles converted through a rotation need the looser one
// passed by their test.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public CoreTest {};

TEST_F(TransformTest, WorldPoseComposesThroughParents) {
  Transform* p = scene().CreateObject("p")->transform();
  Transform* c = scene().CreateObject("c", p)->transform();
  p->SetLocalPosition({1, 0, 0});
  p->SetLocalEulerAngles({0, 90, 0});  // +z turns towards +x
  p->SetLocalScale({2, 2, 2});
  c->SetLocalPosition({0, 0, 1});
  // The child's (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw to (2, 0, 0) and moved by the
  // parent to (3, 0, 0).
  ExpectNear(c->position(), {3, 0, 0});
  ExpectNear(c->forward(), {1, 0, 0});
  ExpectNear(c->lossyScale(), {2, 2, 2});
  // The same path backwards: minus the parent's position this is (0, 0, -2), unturned (2, 0, 0),
  // and divided by the scale (1, 0, 0).
  c->SetPosition({1, 0, -2});
  ExpectNear(c->localPosition(), {1, 0, 0});  // parent +x points along world -z
  ExpectNear(p->InverseTransformPoint(p->TransformPoint({0.5f, 1, 2})), {0.5f, 1, 2});
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalValues) {
  Transform* p = scene().CreateObject("p")->transform();
  p->SetLocalPosition({5, 0, 0});
  p->SetLocalEulerAngles({0, 180, 0});
  for (bool keep : {true, false}) {
    Transform* c = scene().CreateObject("c")->transform();
    c->SetLocalPosition({1, 2, 3});
    // Keeping the world pose rewrites the local position to (4, 2, -3). Without it the local
    // values stay and the world position changes instead.
    ASSERT_TRUE(c->SetParent(p, keep));
    if (keep) ExpectNear(c->position(), {1, 2, 3});
    else ExpectNear(c->localPosition(), {1, 2, 3});
  }
}

TEST_F(TransformTest, SiblingOrder) {
  Transform* p = scene().CreateObject("p")->transform();
  Transform* a = scene().CreateObject("a", p)->transform();
  Transform* b = scene().CreateObject("b", p)->transform();
  Transform* c = scene().CreateObject("c", p)->transform();
  auto names = [&] {
    std::string s;
    for (int i = 0; i < p->childCount(); ++i) s += p->GetChild(i)->gameObject()->name;
    return s;
  };
  EXPECT_EQ(names(), "abc");
  c->SetAsFirstSibling();
  EXPECT_EQ(names(), "cab");
  c->SetAsLastSibling();
  EXPECT_EQ(names(), "abc");
  // The index counts after removal: taking "a" out leaves "bc", and inserting at 1 gives "bac".
  a->SetSiblingIndex(1);
  EXPECT_EQ(names(), "bac");
  EXPECT_EQ(b->GetSiblingIndex(), 0);
  // An index past the end is clamped to the last place, whereas GetChild past the end returns
  // null.
  a->SetSiblingIndex(99);
  EXPECT_EQ(names(), "bca");
  EXPECT_EQ(p->GetChild(7), nullptr);
  EXPECT_EQ(p->Find("c"), c);
}

TEST_F(TransformTest, EulerAnglesReadBackInZeroTo360) {
  struct Case {
    glm::vec3 in, out;
  };
  // Negative angles come back with 360 added, so -90 reads as 270. A full turn must read near 0,
  // not just under 360.
  for (auto c : {Case{{0, -90, 0}, {0, 270, 0}}, Case{{30, 45, 10}, {30, 45, 10}}, Case{{-10, 0, 0}, {350, 0, 0}},
                 Case{{0, 360, 0}, {0, 0, 0}}, Case{{0, 0, -45}, {0, 0, 315}}}) {
    Transform* t = scene().CreateObject("t")->transform();
    t->SetLocalEulerAngles(c.in);
    ExpectNear(t->localEulerAngles(), c.out, 1e-2f);
  }
}

TEST_F(TransformTest, WorldVersionChangesWithParentMoves) {
  Transform* p = scene().CreateObject("p")->transform();
  Transform* c = scene().CreateObject("c", p)->transform();
  uint64_t v = c->WorldVersion();
  p->SetLocalPosition({0, 1, 0});
  // Only the parent moved, yet the child's version must differ. The test relies on inequality
  // alone, not on the number growing.
  EXPECT_NE(c->WorldVersion(), v);
}

}  // namespace
