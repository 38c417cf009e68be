#pragma once
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "config/InterfaceRef.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"

namespace showroom {

// Finds the components of the active scene that implement one of the system's interfaces.
// The table from interface to implementing component classes is taken from the type registry
// on first use; a component is gathered once for every class of its entry it is an instance of.
// Only interfaces declared with DeclareSystemInterface count: those of the engine and libraries
// (layout elements and the like) are not looked up this way.
class InterfaceHelper {
 public:
  template <typename I> static void DeclareSystemInterface() { DeclareSystemInterface(typeid(I)); }
  static void DeclareSystemInterface(const std::type_info& iface);

  // nullopt when the lookup fails (the interface has no entry, or its entry lists no class).
  // The pointers are for use at once; keep FindRefs' handles across frames.
  template <typename T>
  static std::optional<std::vector<T*>> FindObjects(const std::string& interfaceName) {
    auto found = FindRefs<T>(interfaceName);
    if (!found) return std::nullopt;
    std::vector<T*> out;
    for (auto& r : *found) out.push_back(r.Get());
    return out;
  }

  // The same lookup as handles that read as absent once their component is destroyed.
  template <typename T>
  static std::optional<std::vector<InterfaceRef<T>>> FindRefs(const std::string& interfaceName) {
    auto classes = ClassesOf(typeid(T));
    if (!classes) {
      Log::Error("Interface " + interfaceName + " is not implemented by any component class");
      return std::nullopt;
    }
    if (classes->empty()) {
      Log::Error("No descendants found for type " + interfaceName);
      return std::nullopt;
    }
    std::vector<InterfaceRef<T>> out;
    for (Component* c : Gather(*classes)) {
      const TypeDesc* t = TypeRegistry::Get().TypeOf(*c);
      void* p = t ? t->CastTo(typeid(T), c) : nullptr;
      if (!p) {
        Log::Error("Unable to cast '" + c->TypeName() + "' to '" + interfaceName + "'");
        continue;
      }
      out.emplace_back(c, static_cast<T*>(p));
    }
    return out;
  }

  // The classes of an interface's entry; nullopt when it has none.
  static std::optional<std::vector<const TypeDesc*>> ClassesOf(const std::type_info& iface);
  // Forget the table (tests that register more types afterwards).
  static void ResetTable();

 private:
  static std::vector<Component*> Gather(const std::vector<const TypeDesc*>& classes);
};

}  // namespace showroom
