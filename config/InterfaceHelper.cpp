/*
 * Finds which component classes implement a declared interface and collects their live components.
 * ClassesOf builds one shared table when first asked and answers from it afterwards, so a class
 * registered later stays unseen until ResetTable; Gather then searches the active scene for the
 * classes it is given.
 */
#include "InterfaceHelper.h"

#include <map>
#include <set>

namespace showroom {

namespace {
struct Table {
  bool built = false;
  std::map<std::type_index, std::vector<const TypeDesc*>> entries;
  std::map<std::type_index, const std::type_info*> interfaces;
};
Table& TheTable() {
  static Table t;
  return t;
}
// A function-local static is created at its first use, so a declaration made during static
// initialisation finds the set ready.
std::set<std::type_index>& SystemInterfaces() {
  static std::set<std::type_index> s;
  return s;
}
}  // namespace

void InterfaceHelper::DeclareSystemInterface(const std::type_info& iface) {
  // A table built before the declaration would miss it.
  if (SystemInterfaces().insert(std::type_index(iface)).second) ResetTable();
}

std::optional<std::vector<const TypeDesc*>> InterfaceHelper::ClassesOf(const std::type_info& iface) {
  Table& table = TheTable();
  if (!table.built) {
    table.built = true;
    const auto& types = TypeRegistry::Get().Types();
    // Every system interface some component class declares, then every class that has it
    // (bases too).
    for (auto& d : types) {
      if (d->category != TypeCategory::Component) continue;
      for (auto& i : d->interfaces) {
        if (!SystemInterfaces().count(std::type_index(*i.type))) continue;
        table.entries.try_emplace(std::type_index(*i.type));
        table.interfaces.try_emplace(std::type_index(*i.type), i.type);
      }
    }
    for (auto& [key, classes] : table.entries)
      for (auto& d : types)
        if (d->category == TypeCategory::Component && d->Implements(*table.interfaces[key]))
          classes.push_back(d.get());
  }
  auto it = table.entries.find(std::type_index(iface));
  // nullopt means that the interface was not declared or that no component class lists it.
  if (it == table.entries.end()) return std::nullopt;
  return it->second;
}

void InterfaceHelper::ResetTable() { TheTable() = Table(); }

// The result is ordered by class first, then as the scene lists the components; without an active
// scene it is empty.
std::vector<Component*> InterfaceHelper::Gather(const std::vector<const TypeDesc*>& classes) {
  std::vector<Component*> out;
  Scene* scene = Scene::Active();
  if (!scene) return out;
  auto all = scene->FindObjectsOfType<Component>();
  for (const TypeDesc* d : classes)
    for (Component* c : all) {
      const TypeDesc* t = TypeRegistry::Get().TypeOf(*c);
      if (t && t->IsA(d)) out.push_back(c);
    }
  return out;
}

}  // namespace showroom
