/*
 * Checks what a copy of an object hierarchy shares with its source and what it gets anew. The
 * tests build a hierarchy, or a detached template, copy it with Instantiate and inspect the
 * result. References to objects within the copied hierarchy must point to their counterparts in
 * the copy, while references to anything else stay as they are. The journal shows which lifecycle
 * calls the copy triggers.
 */
#include "CoreFixture.h"
#include "engine/core/MathUtil.h"

using namespace showroom;
using namespace showroom::test;
using ::testing::ElementsAre;

namespace {

// A plain record inside a component, there to show that remapping also reaches references in
// nested structures and in lists within them.
struct Wiring {
  Ref<SceneObject> object;
  std::vector<Ref<Recorder>> recorders;
};

// A component whose fields reach into and out of its own hierarchy.
class Linker : public Component {
 public:
  Ref<SceneObject> inside;
  Ref<SceneObject> outside;
  Ref<Recorder> recorder;
  std::vector<Ref<SceneObject>> list;
  Wiring wiring;
  VoidEvent onPoke;
  int number = 0;
};

void RegisterLinker() {
  RegisterTestTypes();
  auto& reg = TypeRegistry::Get();
  if (reg.Find<Linker>()) return;
  reg.Register<Wiring>("Wiring").Field("object", &Wiring::object).Field("recorders", &Wiring::recorders);
  reg.Register<Linker>("Linker")
      .Base<Component>()
      .Field("inside", &Linker::inside)
      .Field("outside", &Linker::outside)
      .Field("recorder", &Linker::recorder)
      .Field("list", &Linker::list)
      .Field("wiring", &Linker::wiring)
      .Field("onPoke", &Linker::onPoke)
      .Field("number", &Linker::number);
}

class InstantiateTest : public CoreTest {
 protected:
  InstantiateTest() { RegisterLinker(); }
};

TEST_F(InstantiateTest, ReferencesInsideTheCopyAreRemappedOutsideKept) {
  SceneObject* outside = scene().CreateObject("outside");
  SceneObject* root = scene().CreateObject("root");
  root->SetActive(false);
  SceneObject* child = scene().CreateObject("child", root->transform());
  auto* rec = child->AddComponent<Recorder>();
  auto* l = root->AddComponent<Linker>();
  l->inside = child;
  l->outside = outside;
  l->recorder = rec;
  // Mixes a child, an object from elsewhere and the root itself. In the copy the first and last
  // become the new child and the new root, the middle one stays, and the order is kept.
  l->list = {child, outside, root};
  l->wiring.object = child;
  l->wiring.recorders = {rec};
  l->onPoke.AddPersistentListener(rec, "Ping");
  l->number = 7;

  SceneObject* copy = scene().Instantiate(*root);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, root);
  auto* cl = copy->GetComponent<Linker>();
  SceneObject* cchild = copy->transform()->GetChild(0)->gameObject();
  auto* crec = cchild->GetComponent<Recorder>();
  ASSERT_NE(cl, nullptr);
  ASSERT_NE(crec, nullptr);
  EXPECT_EQ(cl->inside.Get(), cchild);
  EXPECT_EQ(cl->outside.Get(), outside);
  EXPECT_EQ(cl->recorder.Get(), crec);
  EXPECT_THAT(cl->list, ElementsAre(Ref<SceneObject>(cchild), Ref<SceneObject>(outside), Ref<SceneObject>(copy)));
  EXPECT_EQ(cl->wiring.object.Get(), cchild);
  ASSERT_EQ(cl->wiring.recorders.size(), 1u);
  EXPECT_EQ(cl->wiring.recorders[0].Get(), crec);
  ASSERT_EQ(cl->onPoke.persistent.size(), 1u);
  // Persistent listeners are data of the component, so their target is remapped like any other
  // reference and poking the copy pings the copy's recorder.
  EXPECT_EQ(cl->onPoke.persistent[0].target.Get(), crec);
  EXPECT_EQ(cl->number, 7);
  // The original is untouched.
  EXPECT_EQ(l->inside.Get(), child);
  EXPECT_EQ(l->recorder.Get(), rec);
}

TEST_F(InstantiateTest, ActiveAndInactiveTemplates) {
  struct Case {
    bool active;
    std::vector<std::string> journal;
  };
  for (const Case& c : {Case{true, {"t:Awake", "t:OnEnable"}}, Case{false, {}}}) {
    // A detached template: never active itself, whatever its own flag says.
    auto tmpl = std::make_unique<SceneObject>("template");
    tmpl->SetActive(c.active);
    tmpl->AddComponent<Recorder>()->tagName = "t";
    // Adding the component to a detached object wakes nothing, even with the object's own flag set
    // to active.
    EXPECT_TRUE(Drain().empty());
    SceneObject* copy = scene().Instantiate(*tmpl);
    EXPECT_EQ(Drain(), c.journal) << "active=" << c.active;
    EXPECT_EQ(copy->activeSelf(), c.active);
    EXPECT_EQ(copy->activeInHierarchy(), c.active);
    if (!c.active) {
      // A copy of an inactive template has not been awakened yet, so its first activation brings
      // Awake and then OnEnable.
      copy->SetActive(true);
      EXPECT_THAT(Drain(), ElementsAre("t:Awake", "t:OnEnable"));
    }
    DestroyImmediate(copy);
    // Throws away what destroying the copy journaled, so that the next case starts with an empty
    // journal.
    Drain();
  }
}

TEST_F(InstantiateTest, CopyKeepsPoseNamesLayersAndDisabledComponents) {
  SceneObject* root = scene().CreateObject("car");
  root->SetLayer(9);
  root->transform()->SetLocalPosition({1, 2, 3});
  root->transform()->SetLocalEulerAngles({0, 90, 0});
  auto* rec = root->AddComponent<Recorder>();
  rec->SetEnabled(false);
  SceneObject* parent = scene().CreateObject("holder");
  parent->transform()->SetLocalPosition({10, 0, 0});
  SceneObject* copy = scene().Instantiate(*root, parent->transform());
  EXPECT_EQ(copy->name, "car");
  EXPECT_EQ(copy->layer(), 9);
  EXPECT_EQ(copy->parent(), parent);
  // The local position is kept under the new parent, so the world x is the holder's 10 plus the
  // copy's own 1.
  EXPECT_NEAR(copy->transform()->position().x, 11.f, 1e-5f);
  EXPECT_NEAR(copy->transform()->localEulerAngles().y, 90.f, 1e-3f);
  EXPECT_FALSE(copy->GetComponent<Recorder>()->IsEnabled());

  // This form takes a pose: the z of 5 and the turn of 45 degrees replace the original's 3 and 90.
  SceneObject* placed = scene().Instantiate(*root, {0, 0, 5}, math::Euler(0, 45, 0));
  EXPECT_NEAR(placed->transform()->position().z, 5.f, 1e-5f);
  EXPECT_NEAR(placed->transform()->eulerAngles().y, 45.f, 1e-3f);
}

TEST_F(InstantiateTest, RunTimeListenersAreNotCopied) {
  SceneObject* root = scene().CreateObject("root");
  auto* l = root->AddComponent<Linker>();
  int calls = 0;
  l->onPoke.AddListener(Action<>([&] { ++calls; }));
  auto* cl = scene().Instantiate(*root)->GetComponent<Linker>();
  // The copy's list has no entry for the lambda, so invoking it leaves the count at 0, while the
  // original still calls it.
  cl->onPoke.Invoke();
  EXPECT_EQ(calls, 0);
  l->onPoke.Invoke();
  EXPECT_EQ(calls, 1);
}

}  // namespace
