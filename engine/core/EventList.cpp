#include "EventList.h"

#include "Component.h"
#include "Log.h"
#include "TypeRegistry.h"

namespace showroom {

void EventListBase::AddPersistentListener(Component* target, std::string operation, Value argument) {
  persistent.push_back({Ref<Component>(target), std::move(operation), std::move(argument)});
}

void EventListBase::InvokePersistent(const Value& eventArgument) const {
  if (persistent.empty()) return;
  auto copy = persistent;
  auto& reg = TypeRegistry::Get();
  for (auto& l : copy) {
    Component* target = l.target.Get();
    if (!target) continue;  // missing or destroyed targets are skipped
    const TypeDesc* t = reg.TypeOf(*target);
    const MethodDesc* m = t ? t->FindMethod(l.operation) : nullptr;
    if (!m) {
      Log::Error("No operation '" + l.operation + "' on " + target->ToString());
      continue;
    }
    const Value& arg = std::holds_alternative<std::monostate>(l.argument) ? eventArgument : l.argument;
    m->call(target, m->arg == ArgKind::None ? Value{} : arg);
  }
}

}  // namespace showroom
