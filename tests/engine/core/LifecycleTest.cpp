/*
 * Steps a scene frame by frame and compares the exact sequence of lifecycle calls that components
 * write to a journal. A test builds objects, changes their active or enabled state, steps the
 * loop, then reads the log with Drain, which also empties it. The order of Drain and Step
 * therefore matters: an entry left undrained turns up in the next expectation. Later tests look at
 * the frame loop itself: the order of its phases, pausing and changing the scene.
 */
#include "CoreFixture.h"

using namespace showroom;
using namespace showroom::test;
using ::testing::ElementsAre;

namespace {

class LifecycleTest : public CoreTest {
 protected:
  // An inactive parent "p" with children "a" and "b", each with a Recorder tagged as named.
  SceneObject* BuildInactiveTree() {
    // The parent is switched off before any Recorder is added. On an active object Awake would run
    // inside AddComponent, before tagName is set, and would be logged under the default tag.
    SceneObject* p = scene().CreateObject("p");
    p->SetActive(false);
    for (const char* n : {"p", "a", "b"}) {
      // "p" comes first in the list and reuses the existing parent. The children follow in order,
      // so GetChild(0) is "a" and GetChild(1) is "b".
      SceneObject* o = std::string(n) == "p" ? p : scene().CreateObject(n, p->transform());
      o->AddComponent<Recorder>()->tagName = n;
    }
    return p;
  }
};

TEST_F(LifecycleTest, ActivationRunsAllAwakesThenAllEnablesThenStartBeforeFirstUpdate) {
  SceneObject* p = BuildInactiveTree();
  EXPECT_TRUE(Drain().empty());  // nothing runs while inactive
  p->SetActive(true);
  EXPECT_THAT(Drain(), ElementsAre("p:Awake", "a:Awake", "b:Awake", "p:OnEnable", "a:OnEnable", "b:OnEnable"));
  // Update and LateUpdate entries reach the journal only with this flag set. The search includes p
  // itself, not just its children.
  for (auto* r : p->GetComponentsInChildren<Recorder>()) r->logUpdates = true;
  Step(1);
  EXPECT_THAT(Drain(), ElementsAre("p:Start", "a:Start", "b:Start", "p:Update", "a:Update", "b:Update",
                                   "p:LateUpdate", "a:LateUpdate", "b:LateUpdate"));
}

TEST_F(LifecycleTest, DeactivationDisablesSubtreeAndReactivationDoesNotRecreate) {
  SceneObject* p = BuildInactiveTree();
  p->SetActive(true);
  Step(1);
  Drain();
  p->SetActive(false);
  EXPECT_THAT(Drain(), ElementsAre("p:OnDisable", "a:OnDisable", "b:OnDisable"));
  // This frame runs with the whole tree inactive, so the count of 1 from the first step must not
  // move.
  Step(1);
  auto* a = p->transform()->GetChild(0)->gameObject()->GetComponent<Recorder>();
  EXPECT_EQ(a->updates, 1);  // no per-frame calls while inactive
  p->SetActive(true);
  Step(1);
  // Awake and Start are absent because both already ran once. Only OnEnable repeats, and the one
  // step after reactivation takes the count from 1 to 2.
  EXPECT_THAT(Drain(), ElementsAre("p:OnEnable", "a:OnEnable", "b:OnEnable"));
  EXPECT_EQ(a->updates, 2);
}

TEST_F(LifecycleTest, InactiveChildStaysOutWhenParentActivates) {
  SceneObject* p = BuildInactiveTree();
  // The child's own flag is cleared while p is still inactive. Activating p then passes it over
  // entirely, so it does not even get Awake.
  p->transform()->GetChild(1)->gameObject()->SetActive(false);
  p->SetActive(true);
  EXPECT_THAT(Drain(), ElementsAre("p:Awake", "a:Awake", "p:OnEnable", "a:OnEnable"));
  EXPECT_FALSE(p->transform()->GetChild(1)->gameObject()->activeInHierarchy());
}

TEST_F(LifecycleTest, DisabledComponentIsCreatedButNotEnabledOrStarted) {
  SceneObject* o = scene().CreateObject("o");
  o->SetActive(false);
  auto* r = o->AddComponent<Recorder>();
  r->tagName = "o";
  // Disabling comes before the first activation, so Awake still runs but OnEnable and Start are
  // held back, here through two whole frames.
  r->SetEnabled(false);
  o->SetActive(true);
  Step(2);
  EXPECT_THAT(Drain(), ElementsAre("o:Awake"));
  EXPECT_EQ(r->updates, 0);
  r->SetEnabled(true);
  EXPECT_THAT(Drain(), ElementsAre("o:OnEnable"));
  // Start waits for the first frame after enabling, and the first Update follows in that same
  // frame.
  Step(1);
  EXPECT_THAT(Drain(), ElementsAre("o:Start"));
  EXPECT_EQ(r->updates, 1);
  r->SetEnabled(false);
  EXPECT_THAT(Drain(), ElementsAre("o:OnDisable"));
}

TEST_F(LifecycleTest, AddComponentAtRunTimeCreatesAndEnablesBeforeReturning) {
  SceneObject* o = scene().CreateObject("o");
  auto* r = o->AddComponent<Recorder>();
  // No tagName is assigned in this test, so the entries carry the Recorder's default tag "r".
  // Start is left for the next frame.
  EXPECT_THAT(Drain(), ElementsAre("r:Awake", "r:OnEnable"));
  EXPECT_TRUE(r->IsAwake());
  EXPECT_FALSE(r->IsStarted());
}

TEST_F(LifecycleTest, ObjectsCreatedDuringUpdateStartNextFrame) {
  struct Spawner : Component {
    Recorder* spawned = nullptr;
    void Update() override {
      // Spawning happens only in the first Update, so the second frame measures the same Recorder
      // instead of adding another.
      if (!spawned) {
        spawned = scene()->CreateObject("late")->AddComponent<Recorder>();
        spawned->tagName = "late";
      }
    }
  };
  auto* s = scene().CreateObject("s")->AddComponent<Spawner>();
  Step(1);
  ASSERT_NE(s->spawned, nullptr);
  // The new Recorder missed the frame it was created in. Its Start and first Update both come in
  // the next one, which gives a count of 1.
  EXPECT_EQ(s->spawned->updates, 0);
  EXPECT_FALSE(s->spawned->IsStarted());
  Step(1);
  EXPECT_TRUE(s->spawned->IsStarted());
  EXPECT_EQ(s->spawned->updates, 1);
}

TEST_F(LifecycleTest, PerFrameCallsRunInCreationOrder) {
  std::vector<Recorder*> rs;
  for (const char* n : {"c", "a", "b"}) {
    rs.push_back(MakeRecorder(n, n));
    rs.back()->logUpdates = true;
  }
  // Reordering the hierarchy does not change the order of a moment.
  rs[2]->transform()->SetAsFirstSibling();
  // The first step also logs the three Starts. Draining it leaves only per-frame calls for the
  // second step.
  Step(1);
  Drain();
  Step(1);
  EXPECT_THAT(Drain(), ElementsAre("c:Update", "a:Update", "b:Update", "c:LateUpdate", "a:LateUpdate", "b:LateUpdate"));
}

TEST_F(LifecycleTest, FrameOrderFollowsTheContract) {
  struct Probe : Component {
    void Start() override {
      StartCoroutine(Loop());
    }
    Routine Loop() {
      for (;;) {
        co_await WaitFrame();
        Journal().push_back("routine");
      }
    }
    void Update() override {
      Journal().push_back("Update");
      // Even with a delay of zero, Mark does not run inside Invoke: its entry comes after
      // "routine", not straight after "Update".
      Invoke("Mark", 0.f);
    }
    void Mark() { Journal().push_back("delayed"); }
    void LateUpdate() override { Journal().push_back("LateUpdate"); }
    void OnGUI() override { Journal().push_back("OnGUI"); }
  };
  // Invoke looks Mark up by name, so the type must be registered. The Find check avoids
  // registering it again when the test repeats in one process.
  if (!TypeRegistry::Get().Find<Probe>()) Register<Probe>("FrameOrderProbe").Base<Component>().Method("Mark", &Probe::Mark);
  for (auto [phase, label] : std::vector<std::pair<FramePhase, std::string>>{
           {FramePhase::Input, "input"}, {FramePhase::UiEvents, "ui"}, {FramePhase::ColliderEvents, "collider"},
           {FramePhase::Animation, "animation"}, {FramePhase::Layout, "layout"}, {FramePhase::Render, "render"},
           {FramePhase::Gui, "gui"}, {FramePhase::EndOfFrame, "end"}}) {
    // The hook runs long after this iteration ends, so it captures its own copy of the text.
    std::string l = label;
    loop.AddHook(phase, [l] { Journal().push_back(l); });
  }
  scene().CreateObject("probe")->AddComponent<Probe>();
  // Two warm-up frames get Start and the first wait of the routine out of the way, so the third
  // shows a settled frame: eight hook entries and five from the probe.
  Step(2);
  Drain();
  Step(1);
  EXPECT_THAT(Drain(), ElementsAre("input", "ui", "collider", "Update", "routine", "delayed", "animation",
                                   "LateUpdate", "layout", "render", "OnGUI", "gui", "end"));
}

TEST_F(LifecycleTest, PauseAndResumeReachEnabledComponents) {
  MakeRecorder("a", "a");
  Drain();
  // The notice goes out within SetPaused itself, so no step is needed before draining.
  loop.SetPaused(true);
  loop.SetPaused(true);  // no second notice
  loop.SetPaused(false);
  EXPECT_THAT(Drain(), ElementsAre("a:Pause", "a:Resume"));
}

TEST_F(LifecycleTest, SceneChangeHappensAtEndOfFrameAndUnloadsOldScene) {
  auto* r = MakeRecorder("old", "old");
  // The Ref can still be tested after the old scene is gone, when the raw pointer r must not be
  // used.
  Ref<Recorder> ref(r);
  loop.RequestSceneChange([] { return std::make_unique<Scene>("next"); });
  EXPECT_TRUE(ref);  // still here during the frame
  Step(1);
  EXPECT_FALSE(ref);
  // After the step scene() gives the new scene, so pointers taken from the old one are no longer
  // valid.
  EXPECT_EQ(scene().name(), "next");
  EXPECT_EQ(Scene::Active(), &scene());
}

}  // namespace
