#include "InterfaceHelper.h"

#include <map>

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
}  // namespace

std::optional<std::vector<const TypeDesc*>> InterfaceHelper::ClassesOf(const std::type_info& iface) {
  Table& table = TheTable();
  if (!table.built) {
    table.built = true;
    const auto& types = TypeRegistry::Get().Types();
    // Every interface some component class declares, then every class that has it (bases too).
    for (auto& d : types) {
      if (d->category != TypeCategory::Component) continue;
      for (auto& i : d->interfaces) {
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
  if (it == table.entries.end()) return std::nullopt;
  return it->second;
}

void InterfaceHelper::ResetTable() { TheTable() = Table(); }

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
