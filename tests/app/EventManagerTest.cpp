/*
 * Tests how named events reach their listeners through the event manager's static functions. Each
 * test gets its own harness scene with one manager and one counting listener, registers actions by
 * name, triggers them and compares the counters or the log. The manager is found through a static
 * pointer that outlives a single test, so the fixture clears it before and after each one.
 */
#include <gtest/gtest.h>

#include "app/EventManager.h"
#include "engine/platform/TestHarness.h"

namespace showroom {
namespace {

// Has one handler for each action signature, with separate counters, so a test can tell which kind
// of event was delivered.
class Listener : public Component {
 public:
  int plain = 0, bools = 0, strings = 0;
  std::string lastString;
  void OnPlain() { ++plain; }
  void OnBool(bool) { ++bools; }
  void OnString(std::string s) {
    ++strings;
    lastString = s;
  }
};

class EventManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without this, the lookup could still hold a manager from a scene that no longer exists.
    EventManager::eventManager = nullptr;
    Scene::SetActive(&h.scene());
    manager = h.scene().CreateObject("events")->AddComponent<EventManager>();
    listener = h.scene().CreateObject("listener")->AddComponent<Listener>();
  }
  void TearDown() override { EventManager::eventManager = nullptr; }
  TestHarness h;
  EventManager* manager = nullptr;
  Listener* listener = nullptr;
};

TEST_F(EventManagerTest, TriggerWithoutListenersDoesNothingQuietly) {
  EventManager::TriggerEvent("MenuLevelOne");
  EXPECT_TRUE(h.log().Entries().empty());
  // The manager was never assigned to the static pointer here, so the lookup has to find it in the
  // active scene.
  EXPECT_EQ(EventManager::instance(), manager);
}

// Removal matches on object and method, not on the identity of the action: the one passed to
// StopListening is a new value built from the same pair. The count staying at 1 after the second
// trigger proves the match.
TEST_F(EventManagerTest, ListenerRunsAtOnceAndAFreshActionForTheSamePairRemovesIt) {
  EventManager::StartListening("SetMenuLevelOne", Action<>::Of(listener, &Listener::OnPlain));
  EventManager::TriggerEvent("SetMenuLevelOne");
  EXPECT_EQ(listener->plain, 1);
  EventManager::StopListening("SetMenuLevelOne", Action<>::Of(listener, &Listener::OnPlain));
  EventManager::TriggerEvent("SetMenuLevelOne");
  EXPECT_EQ(listener->plain, 1);
}

// Sets the menu level and announces it, the way the menu builder answers a request.
class Relay : public Component {
 public:
  std::vector<std::string> seen;
  // Triggers a second event and then removes itself, both while its own event is still being
  // delivered. The entries around the inner trigger record whether that call returns before or
  // after its listeners have run.
  void OnRequest() {
    seen.push_back("request");
    EventManager::TriggerEvent("MenuLevelOne");
    seen.push_back("after announcement");
    EventManager::StopListening("SetMenuLevelOne", Action<>::Of(this, &Relay::OnRequest));
  }
  void OnAnnouncement() { seen.push_back("announcement"); }
};

// Delivery is synchronous and nested: "announcement" lands between "request" and "after
// announcement". The second trigger adds nothing, so the list stays at three entries.
TEST_F(EventManagerTest, ListenersMayTriggerAndStopWhileATriggerRuns) {
  auto* relay = h.scene().CreateObject("relay")->AddComponent<Relay>();
  EventManager::StartListening("SetMenuLevelOne", Action<>::Of(relay, &Relay::OnRequest));
  EventManager::StartListening("MenuLevelOne", Action<>::Of(relay, &Relay::OnAnnouncement));
  EventManager::TriggerEvent("SetMenuLevelOne");
  EXPECT_EQ(relay->seen, (std::vector<std::string>{"request", "announcement", "after announcement"}));
  EventManager::TriggerEvent("SetMenuLevelOne");  // it stopped listening inside its own run
  EXPECT_EQ(relay->seen.size(), 3u);
}

// Nine registrations are made, three of each kind, and a single stop per kind must clear all three
// duplicates. One survivor would make the sum at the end nonzero.
TEST_F(EventManagerTest, StopTakesEveryRegistrationOfThePairOfEachKind) {
  for (int i = 0; i < 3; ++i) {
    EventManager::StartListening("X", Action<>::Of(listener, &Listener::OnPlain));
    EventManager::StartListening("X", Action<bool>::Of(listener, &Listener::OnBool));
    EventManager::StartListening("X", Action<std::string>::Of(listener, &Listener::OnString));
  }
  EventManager::StopListening("X", Action<>::Of(listener, &Listener::OnPlain));
  EventManager::StopListening("X", Action<bool>::Of(listener, &Listener::OnBool));
  EventManager::StopListening("X", Action<std::string>::Of(listener, &Listener::OnString));
  EventManager::TriggerEvent("X");
  EventManager::TriggerEvent("X", true);
  EventManager::TriggerEvent("X", "s");
  EXPECT_EQ(listener->plain + listener->bools + listener->strings, 0);
}

// Stopping empties the event but keeps its name in the dictionary, so the entry is still counted
// once while holding no listeners.
TEST_F(EventManagerTest, RepeatedStartStopLeavesAnEmptyList) {
  for (int i = 0; i < 5; ++i) {
    EventManager::StartListening("MenuLevelZero", Action<>::Of(listener, &Listener::OnPlain));
    EventManager::StopListening("MenuLevelZero", Action<>::Of(listener, &Listener::OnPlain));
  }
  ASSERT_EQ(manager->eventDictionary->count("MenuLevelZero"), 1u);
  EXPECT_EQ(manager->eventDictionary->at("MenuLevelZero").RuntimeListenerCount(), 0u);
  EventManager::TriggerEvent("MenuLevelZero");
  EXPECT_EQ(listener->plain, 0);
}

// The same name is registered for all three signatures, and the argument type alone selects which
// listeners run.
TEST_F(EventManagerTest, TheThreeKindsHaveSeparateNameSpaces) {
  EventManager::StartListening("X", Action<>::Of(listener, &Listener::OnPlain));
  EventManager::StartListening("X", Action<bool>::Of(listener, &Listener::OnBool));
  EventManager::StartListening("X", Action<std::string>::Of(listener, &Listener::OnString));
  EventManager::TriggerEvent("X", true);
  EXPECT_EQ(listener->plain, 0);
  EXPECT_EQ(listener->bools, 1);
  EXPECT_EQ(listener->strings, 0);
  // A string literal converts to bool more readily than to std::string under C++ overload rules.
  // The unchanged bool count shows that the text still reaches the string listeners.
  EventManager::TriggerEvent("X", "hello");
  EXPECT_EQ(listener->bools, 1);
  EXPECT_EQ(listener->strings, 1);
  EXPECT_EQ(listener->lastString, "hello");
  EventManager::TriggerEvent("X");
  EXPECT_EQ(listener->plain, 1);
  EventManager::TriggerEvent("x");  // names are case-sensitive
  EXPECT_EQ(listener->plain, 1);
}

// Deactivating the object is enough to make the manager unavailable. StopListening stays silent,
// while the trigger and the direct instance() call each log the message, giving two.
TEST_F(EventManagerTest, WithoutAnActiveManagerTriggersLogAndStopIsQuiet) {
  manager->gameObject()->SetActive(false);
  EventManager::StopListening("X", Action<>::Of(listener, &Listener::OnPlain));
  EXPECT_TRUE(h.log().Entries().empty());
  EventManager::TriggerEvent("X");
  EXPECT_EQ(EventManager::instance(), nullptr);
  EXPECT_EQ(h.log().Count("There needs to be one active EventManger component on a scene object in your scene."), 2u);
}

// Registrations live in the manager, not in static state. Once the first is destroyed the lookup
// moves on to the second, which knows nothing of the earlier listener, so the count stays 0.
TEST_F(EventManagerTest, DestroyedManagerIsReplacedByTheNextOneFound) {
  EventManager::StartListening("X", Action<>::Of(listener, &Listener::OnPlain));
  h.scene().DestroyImmediate(manager->gameObject());
  auto* second = h.scene().CreateObject("events2")->AddComponent<EventManager>();
  EXPECT_EQ(EventManager::instance(), second);
  EventManager::TriggerEvent("X");
  EXPECT_EQ(listener->plain, 0) << "listeners belonged to the old manager";
}

}  // namespace
}  // namespace showroom
