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
  e.RemoveListener(Action<float>::Of(l, &Listener::OnValue));  // a fresh callable
  EXPECT_EQ(e.RuntimeListenerCount(), 1u);
  // Same target, another operation: not the same listener.
  EXPECT_FALSE(Action<float>::Of(l, &Listener::OnValue).SameAs(Action<float>(l, "OnValue", [](float) {})));
  Listener other;
  e.RemoveListener(Action<float>::Of(&other, &Listener::OnValue));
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
  e.RemoveListener(Action<>(l, "Count", [] {}));
  e.Invoke();
  EXPECT_EQ(a, 1);
}

TEST_F(EventListTest, PersistentListenersWithFixedOrEventArgumentAndRemoveAllKeepsThem) {
  BoolEvent e;
  e.AddPersistentListener(l, "OnFlag");                      // takes the event's argument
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
  EXPECT_EQ(runtime, 1);
  EXPECT_EQ(e.GetPersistentEventCount(), 3u);
}

TEST_F(EventListTest, DestroyedTargetsAndUnknownOperationsAreSkipped) {
  VoidEvent e;
  e.AddPersistentListener(l, "NoSuchOperation");
  auto* gone = scene().CreateObject("gone")->AddComponent<Listener>();
  e.AddPersistentListener(gone, "OnPlain");
  e.AddListener(Action<>::Of(gone, &Listener::OnPlain));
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
  self = Action<>(l, "self", [&] {
    ++calls;
    e.RemoveListener(self);
    e.AddListener(Action<>([&] { calls += 100; }));
  });
  e.AddListener(self);
  e.Invoke();
  EXPECT_EQ(calls, 1);
  e.Invoke();
  EXPECT_EQ(calls, 101);
}

}  // namespace
