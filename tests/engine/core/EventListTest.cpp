/*
 * Covers event lists: what makes two callables the same listener, how persistent and run-time
 * listeners differ, and what happens when lists change or invoke themselves while running. The
 * first fixture works with a Listener that writes down each call it gets, so tests compare the
 * order and the arguments. The second uses components that trigger themselves or each other, and
 * checks that the nesting limit ends the chain with a single error and leaves nothing behind.
 */
#include "CoreFixture.h"

using namespace showroom;
using namespace showroom::test;
using ::testing::ElementsAre;

namespace {

class Listener : public Component {
 public:
  std::vector<std::string> heard;
  void OnValue(float v) { heard.push_back("value " + FormatFloat(v)); }
  void OnFlag(bool b) { heard.push_back(std::string("flag ") + FormatBool(b)); }
  void OnText(std::string s) { heard.push_back("text " + s); }
  void OnPlain() { heard.push_back("plain"); }
  // Takes the same argument as OnValue on the same target, so that only the method tells the two
  // callables apart.
  void OnFlagAsValue(float v) { OnFlag(v != 0.f); }
};

class EventListTest : public CoreTest {
 protected:
  EventListTest() {
    if (!TypeRegistry::Get().Find<Listener>())
      Register<Listener>("Listener")
          .Base<Component>()
          .Method("OnValue", &Listener::OnValue)
          .Method("OnFlag", &Listener::OnFlag)
          .Method("OnText", &Listener::OnText)
          .Method("OnPlain", &Listener::OnPlain);
    l = scene().CreateObject("l")->AddComponent<Listener>();
  }
  Listener* l;
};

TEST_F(EventListTest, RemovingWithANewlyMadeCallableForTheSameTargetAndOperationWorks) {
  FloatEvent e;
  e.AddListener(Action<float>::Of(l, &Listener::OnValue));
  e.AddListener(Action<float>::Of(l, &Listener::OnValue));
  e.Invoke(1.5f);
  EXPECT_THAT(l->heard, ElementsAre("value 1.5", "value 1.5"));
  e.AddListener(Action<float>::Of(l, &Listener::OnFlagAsValue));
  Listener other;
  e.RemoveListener(Action<float>::Of(&other, &Listener::OnValue));  // another target: nothing goes
  // Same type and method, but another object: both OnValue registrations and the OnFlagAsValue one
  // are still there.
  EXPECT_EQ(e.RuntimeListenerCount(), 3u);
  // A fresh callable for the pair takes every registration of it, and only those.
  e.RemoveListener(Action<float>::Of(l, &Listener::OnValue));
  EXPECT_EQ(e.RuntimeListenerCount(), 1u);
  l->heard.clear();
  e.Invoke(2.f);
  EXPECT_THAT(l->heard, ElementsAre("flag True"));
  // Same target, another operation: not the same listener.
  EXPECT_FALSE(Action<float>::Of(l, &Listener::OnValue).SameAs(Action<float>(l, "OnValue", [](float) {})));
}

TEST_F(EventListTest, RemovingAnAnonymousCallableTakesEveryCopyOfIt) {
  IntEvent e;
  int calls = 0;
  // Copies of this object count as the same listener, so one removal takes both registrations.
  // Only the other lambda runs, which gives exactly 100.
  Action<int> counter([&](int) { ++calls; });
  e.AddListener(counter);
  e.AddListener(Action<int>([&](int) { calls += 100; }));
  e.AddListener(counter);
  e.RemoveListener(counter);
  e.Invoke(1);
  EXPECT_EQ(calls, 100);
  EXPECT_EQ(e.RuntimeListenerCount(), 1u);
}

TEST_F(EventListTest, NamedAndAnonymousIdentities) {
  VoidEvent e;
  int a = 0;
  Action<> anon([&] { ++a; });
  e.AddListener(anon);
  e.RemoveListener(Action<>([&] { ++a; }));  // another anonymous callable: different identity
  e.Invoke();
  EXPECT_EQ(a, 1);
  e.RemoveListener(anon);
  e.Invoke();
  EXPECT_EQ(a, 1);
  e.AddListener(Action<>(l, "Count", [&] { a += 10; }));
  // With a target and a name given, those two are the identity and the body does not matter: an
  // empty lambda removes the one that adds 10.
  e.RemoveListener(Action<>(l, "Count", [] {}));
  e.Invoke();
  EXPECT_EQ(a, 1);
}

TEST_F(EventListTest, PersistentListenersWithFixedOrEventArgumentAndRemoveAllKeepsThem) {
  BoolEvent e;
  e.AddPersistentListener(l, "OnFlag");                      // takes the event's argument
  // The stored value is passed instead of the event's bool, so the text is "fixed" for both true
  // and false.
  e.AddPersistentListener(l, "OnText", Value{std::string("fixed")});
  e.AddPersistentListener(l, "OnPlain");
  int runtime = 0;
  e.AddListener(Action<bool>([&](bool) { ++runtime; }));
  e.Invoke(true);
  EXPECT_THAT(l->heard, ElementsAre("flag True", "text fixed", "plain"));
  EXPECT_EQ(runtime, 1);
  e.RemoveAllListeners();
  l->heard.clear();
  e.Invoke(false);
  EXPECT_THAT(l->heard, ElementsAre("flag False", "text fixed", "plain"));
  // Still 1 from the first Invoke, because RemoveAllListeners dropped the run-time listener and
  // kept the three persistent ones.
  EXPECT_EQ(runtime, 1);
  EXPECT_EQ(e.GetPersistentEventCount(), 3u);
}

TEST_F(EventListTest, DestroyedTargetsAndUnknownOperationsAreSkipped) {
  VoidEvent e;
  e.AddPersistentListener(l, "NoSuchOperation");
  auto* gone = scene().CreateObject("gone")->AddComponent<Listener>();
  e.AddPersistentListener(gone, "OnPlain");
  e.AddListener(Action<>::Of(gone, &Listener::OnPlain));
  // The target goes at once, leaving a persistent and a run-time entry that point to nothing.
  // Invoke must pass over both and still reach the entry added after them.
  DestroyImmediate(gone->gameObject());
  e.AddPersistentListener(l, "OnPlain");
  e.Invoke();
  EXPECT_THAT(l->heard, ElementsAre("plain"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "No operation 'NoSuchOperation'"));
}

TEST_F(EventListTest, ListenerMayChangeTheListWhileItRuns) {
  VoidEvent e;
  int calls = 0;
  Action<> self;
  // The lambda captures self by reference, since self gets its value only from this assignment.
  // The removal inside matches by target and name.
  self = Action<>(l, "self", [&] {
    ++calls;
    e.RemoveListener(self);
    e.AddListener(Action<>([&] { calls += 100; }));
  });
  e.AddListener(self);
  e.Invoke();
  // The listener added during the run is not called in that same run. The next Invoke calls it
  // alone, which takes the count from 1 to 101.
  EXPECT_EQ(calls, 1);
  e.Invoke();
  EXPECT_EQ(calls, 101);
}

// Pressing runs its own list, as a button does; data may wire that list back to a press.
class Repeater : public Component {
 public:
  VoidEvent onPress;
  int presses = 0;
  void Press() {
    ++presses;
    onPress.Invoke();
  }
  void Again() {
    ++presses;
    TypeRegistry::Get().InvokeOperation(this, "Again", {});
  }
};

class EventCycleTest : public CoreTest {
 protected:
  EventCycleTest() {
    if (!TypeRegistry::Get().Find<Repeater>())
      Register<Repeater>("Repeater").Base<Component>().Method("Press", &Repeater::Press).Method("Again", &Repeater::Again);
  }
  Repeater* Make(const std::string& name) { return scene().CreateObject(name)->AddComponent<Repeater>(); }
};

TEST_F(EventCycleTest, AListThatPressesItselfStopsAtTheDepthLimitWithOneErrorNamingIt) {
  Repeater* a = Make("a");
  a->onPress.label = "Repeater.onPress";  // loaders name the lists they read
  a->onPress.AddPersistentListener(a, "Press");
  a->Press();
  EXPECT_GT(a->presses, 1);
  // The first press happens outside any list, and each permitted nested Invoke adds one more,
  // hence the limit plus one.
  EXPECT_LE(a->presses, EventListBase::MAX_NESTED_INVOKES + 1);
  EXPECT_EQ(log.Lines(LogLevel::Error).size(), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Repeater.onPress")) << ::testing::PrintToString(log.Lines());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "a (Repeater).Press")) << ::testing::PrintToString(log.Lines());
  // Not a lasting state: the next press runs the same way.
  const int first = a->presses;
  a->Press();
  // The counter is not reset between presses, so an equally long second run doubles it. A nesting
  // count left over from the first run would make the second shorter.
  EXPECT_EQ(a->presses, 2 * first);
}

TEST_F(EventCycleTest, TwoListsPressingEachOtherAndRunTimeListenersAreBoundedToo) {
  Repeater* a = Make("a");
  Repeater* b = Make("b");
  a->onPress.AddPersistentListener(b, "Press");
  b->onPress.AddPersistentListener(a, "Press");
  a->Press();
  // The bound leaves room for the limit plus one presses on each of the two components.
  EXPECT_LE(a->presses + b->presses, 2 * (EventListBase::MAX_NESTED_INVOKES + 1));
  EXPECT_EQ(log.Lines(LogLevel::Error).size(), 1u);
  // These lists were given no label, so the error uses the general words.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "event list")) << ::testing::PrintToString(log.Lines());

  log.Clear();
  Repeater* c = Make("c");
  c->onPress.AddListener(Action<>::Of(c, &Repeater::Press));
  c->Press();
  EXPECT_LE(c->presses, EventListBase::MAX_NESTED_INVOKES + 1);
  EXPECT_EQ(log.Lines(LogLevel::Error).size(), 1u);
}

TEST_F(EventCycleTest, AnOperationRunByNameOnItselfIsBounded) {
  Repeater* a = Make("a");
  // The outermost call reports success although a call further down was refused.
  EXPECT_TRUE(TypeRegistry::Get().InvokeOperation(a, "Again", {}));
  EXPECT_GT(a->presses, 1);
  EXPECT_LE(a->presses, EventListBase::MAX_NESTED_INVOKES + 1);
  EXPECT_EQ(log.Lines(LogLevel::Error).size(), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Repeater.Again")) << ::testing::PrintToString(log.Lines());
}

// Legitimate nesting below the limit runs in full.
TEST_F(EventCycleTest, NestingBelowTheLimitIsNotRefused) {
  Repeater* a = Make("a");
  int depth = 0, deepest = 0;
  a->onPress.AddListener(Action<>([&] {
    // Depth is raised before the comparison, so the listener at the limit no longer invokes and
    // the deepest value equals the limit exactly. Going one further would bring the error that the
    // last check rules out.
    deepest = std::max(deepest, ++depth);
    if (depth < EventListBase::MAX_NESTED_INVOKES) a->onPress.Invoke();
    --depth;
  }));
  a->onPress.Invoke();
  EXPECT_EQ(deepest, EventListBase::MAX_NESTED_INVOKES);
  EXPECT_EQ(log.Lines(LogLevel::Error).size(), 0u);
}

}  // namespace
