#pragma once
#include <string>
#include <type_traits>
#include <vector>

#include "Action.h"
#include "Ref.h"
#include "Value.h"

namespace showroom {

class Component;

// A listener wired in data: an operation of a target component, with an optional fixed argument.
struct PersistentListener {
  Ref<Component> target;
  std::string operation;
  Value argument;  // monostate: pass the event's own argument, or none
};

class EventListBase {
 public:
  // A list may run inside its own listeners this deep; one level more is refused with an error,
  // so wiring that leads back to itself (a button pressing itself) cannot exhaust the stack.
  static constexpr int MAX_NESTED_INVOKES = 8;

  virtual ~EventListBase() = default;
  std::vector<PersistentListener> persistent;
  // Names the list in error lines ("Button.onClick"); loaders set it for the lists they read.
  std::string label;
  virtual ArgKind ArgumentKind() const = 0;
  size_t GetPersistentEventCount() const { return persistent.size(); }
  void AddPersistentListener(Component* target, std::string operation, Value argument = {});

 protected:
  // Counts this run among the runs under way; false, with the error line, when it nests too deep.
  bool EnterRun() const;
  void LeaveRun() const;
  void InvokePersistent(const Value& eventArgument) const;
};

template <typename T> constexpr ArgKind ArgKindOf() {
  if constexpr (std::is_same_v<T, bool>) return ArgKind::Bool;
  else if constexpr (std::is_same_v<T, int>) return ArgKind::Int;
  else if constexpr (std::is_same_v<T, float>) return ArgKind::Float;
  else if constexpr (std::is_same_v<T, std::string>) return ArgKind::String;
  else return ArgKind::ObjectRef;
}

// An editor-wired list of callbacks with run-time listeners on top. Invoking runs all of them:
// persistent ones first, then run-time ones in the order they were added.
template <typename... Args>
class EventList : public EventListBase {
  static_assert(sizeof...(Args) <= 1, "event lists carry at most one argument");

 public:
  EventList() = default;
  // Copies carry the wiring from data, not run-time listeners.
  EventList(const EventList& o) : EventListBase(o) {}
  EventList& operator=(const EventList& o) {
    persistent = o.persistent;
    runtime_.clear();
    return *this;
  }

  void AddListener(Action<Args...> a) { runtime_.push_back(std::move(a)); }
  // Takes every registration with this identity.
  void RemoveListener(const Action<Args...>& a) {
    std::erase_if(runtime_, [&](const Action<Args...>& r) { return r.SameAs(a); });
  }
  // Removes run-time listeners only; the data wiring stays.
  void RemoveAllListeners() { runtime_.clear(); }
  size_t RuntimeListenerCount() const { return runtime_.size(); }

  void Invoke(Args... args) const {
    if (!EnterRun()) return;
    struct Leave {
      const EventList* list;
      ~Leave() { list->LeaveRun(); }
    } leave{this};
    if constexpr (sizeof...(Args) == 0) InvokePersistent(Value{});
    else InvokePersistent(Value{args...});
    // Listeners may change the list while it runs.
    auto copy = runtime_;
    for (auto& a : copy) a(args...);
  }

  ArgKind ArgumentKind() const override {
    if constexpr (sizeof...(Args) == 0) return ArgKind::None;
    else return ArgKindOf<std::decay_t<Args>...>();
  }

 private:
  std::vector<Action<Args...>> runtime_;
};

using VoidEvent = EventList<>;
using BoolEvent = EventList<bool>;
using IntEvent = EventList<int>;
using FloatEvent = EventList<float>;
using StringEvent = EventList<std::string>;

}  // namespace showroom
