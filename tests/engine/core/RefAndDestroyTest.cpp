/*
 * Pins down when objects and components go away, and what a Ref to them reports. Destroy marks its
 * target and removes it at the end of the frame, while DestroyImmediate finishes before it
 * returns. Either way the Ref then tests false, which lets a test observe the removal without
 * touching a dead pointer. The remaining tests move transforms within the hierarchy and check the
 * text forms.
 */
#include "CoreFixture.h"

using namespace showroom;
using namespace showroom::test;
using ::testing::ElementsAre;

namespace {

class RefAndDestroyTest : public CoreTest {};

TEST_F(RefAndDestroyTest, DestroyTakesEffectAtEndOfFrame) {
  Recorder* r = MakeRecorder("o", "o");
  SceneObject* o = r->gameObject();
  Ref<SceneObject> obj(o);
  Ref<Recorder> comp(r);
  Drain();
  Destroy(o);
  EXPECT_TRUE(obj);
  EXPECT_TRUE(o->IsDestroyPending());
  EXPECT_TRUE(Drain().empty());
  // An object waiting for destruction still lives through this frame. That is why its first Start
  // is logged ahead of OnDisable and OnDestroy.
  Step(1);
  EXPECT_FALSE(obj);
  EXPECT_FALSE(comp);
  EXPECT_EQ(comp.Get(), nullptr);
  EXPECT_THAT(Drain(), ElementsAre("o:Start", "o:OnDisable", "o:OnDestroy"));
}

TEST_F(RefAndDestroyTest, DestroyImmediateRunsDisableAndDestroyAtOnce) {
  Recorder* r = MakeRecorder("o", "o");
  SceneObject* child = scene().CreateObject("child", r->transform());
  Ref<SceneObject> childRef(child);
  Ref<Recorder> comp(r);
  Drain();
  // No frame has run yet, so there is no Start entry. The child has no Recorder and is checked
  // through its Ref instead.
  DestroyImmediate(r->gameObject());
  EXPECT_FALSE(comp);
  EXPECT_FALSE(childRef);  // children go with their parent
  EXPECT_THAT(Drain(), ElementsAre("o:OnDisable", "o:OnDestroy"));
  EXPECT_TRUE(scene().roots().empty());
}

TEST_F(RefAndDestroyTest, DestroyingAComponentLeavesTheObject) {
  Recorder* r = MakeRecorder("o", "o");
  SceneObject* o = r->gameObject();
  Drain();
  Destroy(r);
  Step(1);
  // Only the component was removed, so the raw pointer o is still valid here.
  EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
  EXPECT_TRUE(Ref<SceneObject>(o));
  EXPECT_THAT(Drain(), ElementsAre("o:Start", "o:OnDisable", "o:OnDestroy"));
}

TEST_F(RefAndDestroyTest, BadUseDoesNotCrash) {
  Recorder* r = MakeRecorder("o", "o");
  SceneObject* o = r->gameObject();
  Ref<SceneObject> ref(o);
  Destroy(o);
  Destroy(o);  // twice in one frame
  Step(1);
  Destroy(ref.Get());           // a Ref to a destroyed object reads as null
  DestroyImmediate(ref.Get());
  EXPECT_FALSE(ref);
  EXPECT_EQ(scene().roots().size(), 0u);
  Step(1);

  SceneObject* keep = scene().CreateObject("keep");
  // A Transform cannot be removed on its own: the request logs an error and the object outlives
  // the next frame.
  Destroy(keep->transform());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Can't destroy Transform component"));
  Step(1);
  EXPECT_TRUE(Ref<SceneObject>(keep));
}

TEST_F(RefAndDestroyTest, DestroySelfInsideUpdateIsSafe) {
  struct SelfDestroyer : Component {
    bool immediate = false;
    void Update() override {
      // The immediate form deletes this component while its own Update is running, so nothing
      // after the call may touch a member.
      if (immediate) DestroyImmediate(gameObject());
      else Destroy(gameObject());
    }
  };
  for (bool immediate : {false, true}) {
    auto* a = scene().CreateObject("a")->AddComponent<SelfDestroyer>();
    a->immediate = immediate;
    // Created later, so it is called later in the same frame. Its count of 1 shows that the loop
    // went on past the deleted component.
    auto* after = MakeRecorder("after", "after");
    Ref<SelfDestroyer> ref(a);
    Step(1);
    EXPECT_FALSE(ref) << immediate;
    EXPECT_EQ(after->updates, 1) << "later components still run, immediate=" << immediate;
    DestroyImmediate(after->gameObject());
  }
}

TEST_F(RefAndDestroyTest, ReparentingUnderOwnDescendantIsRefused) {
  SceneObject* a = scene().CreateObject("a");
  SceneObject* b = scene().CreateObject("b", a->transform());
  SceneObject* c = scene().CreateObject("c", b->transform());
  // c is a grandchild of a, so accepting this would close a loop in the tree. The refused call
  // returns false and leaves both parents as they were.
  EXPECT_FALSE(a->transform()->SetParent(c->transform()));
  EXPECT_FALSE(a->transform()->SetParent(a->transform()));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "inside its own hierarchy"));
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(c->parent(), b);
}

TEST_F(RefAndDestroyTest, ReparentingUnderInactiveParentDisables) {
  Recorder* r = MakeRecorder("o", "o");
  SceneObject* off = scene().CreateObject("off");
  off->SetActive(false);
  Drain();
  // Moving under an inactive parent disables at once, without a step. Moving back to the root
  // enables again, with no second Awake.
  r->transform()->SetParent(off->transform());
  EXPECT_FALSE(r->gameObject()->activeInHierarchy());
  EXPECT_THAT(Drain(), ElementsAre("o:OnDisable"));
  r->transform()->SetParent(nullptr);
  EXPECT_THAT(Drain(), ElementsAre("o:OnEnable"));
}

TEST_F(RefAndDestroyTest, StringForms) {
  SceneObject* o = scene().CreateObject("Car");
  auto* r = o->AddComponent<Recorder>();
  // The name comes from the object and the bracketed part from the class, so a component prints
  // its object's name.
  EXPECT_EQ(o->ToString(), "Car (SceneObject)");
  EXPECT_EQ(r->ToString(), "Car (Recorder)");
}

}  // namespace
