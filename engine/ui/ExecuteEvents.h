#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace showroom {

// Finding and calling pointer handlers on scene objects, by handler kind (an interface such as
// IBeginDragHandler).
class ExecuteEvents {
 public:
  // Every component of `o` implementing kind I, in component order, enabled or not.
  template <typename I> static std::vector<I*> GetHandlers(const SceneObject& o) {
    std::vector<I*> out;
    for (auto& c : o.components())
      if (c->IsAlive())
        if (auto* h = dynamic_cast<I*>(c.get())) out.push_back(h);
    return out;
  }
  // Whether `o` has an enabled handler of kind I on an active object.
  template <typename I> static bool CanHandle(const SceneObject& o) {
    for (auto& c : o.components())
      if (c->IsAlive() && c->IsActiveAndEnabled() && dynamic_cast<I*>(c.get())) return true;
    return false;
  }
  // `o` or its nearest ancestor that can handle kind I.
  template <typename I> static SceneObject* GetEventHandler(SceneObject* o) {
    for (; o; o = o->parent())
      if (CanHandle<I>(*o)) return o;
    return nullptr;
  }
  // Calls `fn` on each enabled handler of kind I on `o`; whether there was one.
  template <typename I, typename F> static bool Execute(SceneObject* o, F&& fn) {
    if (!o) return false;
    std::vector<Ref<Component>> targets;
    for (auto& c : o->components())
      if (c->IsAlive() && c->IsActiveAndEnabled() && dynamic_cast<I*>(c.get())) targets.emplace_back(c.get());
    // A handler may destroy or disable others: check each again before calling it.
    for (auto& r : targets)
      if (Component* c = r.Get(); c && c->IsActiveAndEnabled()) fn(*dynamic_cast<I*>(c));
    return !targets.empty();
  }
  // Executes on the nearest object from `o` upwards that handles kind I; that object or null.
  template <typename I, typename F> static SceneObject* ExecuteHierarchy(SceneObject* o, F&& fn) {
    SceneObject* h = GetEventHandler<I>(o);
    if (h) Execute<I>(h, fn);
    return h;
  }
};

}  // namespace showroom
