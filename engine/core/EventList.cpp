#include "EventList.h"

#include <algorithm>

#include "Component.h"
#include "Log.h"
#include "TypeRegistry.h"

namespace showroom {

namespace {

// The lists running now, innermost last. Kept outside the lists so a list freed by one of its
// own listeners is never written to again.
std::vector<const EventListBase*>& RunningLists() {
  static std::vector<const EventListBase*> running;
  return running;
}

std::string Describe(const EventListBase& list) {
  std::string text = "event list " + (list.label.empty() ? std::string("(unnamed)") : list.label);
  std::string calls;
  for (auto& l : list.persistent) {
    if (!l.target) continue;
    calls += (calls.empty() ? "" : ", ") + l.target->ToString() + "." + l.operation;
  }
  if (!calls.empty()) text += ", which calls " + calls + ",";
  return text;
}

}  // namespace

void EventListBase::AddPersistentListener(Component* target, std::string operation, Value argument) {
  persistent.push_back({Ref<Component>(target), std::move(operation), std::move(argument)});
}

bool EventListBase::EnterRun() const {
  auto& running = RunningLists();
  if (std::count(running.begin(), running.end(), this) >= MAX_NESTED_INVOKES) {
    Log::Error("Refused to run " + Describe(*this) + " inside itself more than " + std::to_string(MAX_NESTED_INVOKES) +
               " deep: its listeners lead back to it");
    return false;
  }
  running.push_back(this);
  return true;
}

void EventListBase::LeaveRun() const {
  auto& running = RunningLists();
  if (!running.empty() && running.back() == this) running.pop_back();
}

void EventListBase::InvokePersistent(const Value& eventArgument) const {
  if (persistent.empty()) return;
  auto copy = persistent;
  auto& reg = TypeRegistry::Get();
  for (auto& l : copy) {
    Component* target = l.target.Get();
    if (!target) continue;  // missing or destroyed targets are skipped
    const Value& arg = std::holds_alternative<std::monostate>(l.argument) ? eventArgument : l.argument;
    const TypeDesc* t = reg.TypeOf(*target);
    // One name may stand for several argument kinds: the argument passed chooses.
    const MethodDesc* m = t ? t->FindMethod(l.operation, KindOf(arg)) : nullptr;
    if (!m) {
      Log::Error("No operation '" + l.operation + "' on " + target->ToString());
      continue;
    }
    reg.Call(target, *m, arg);
  }
}

}  // namespace showroom
