/*
 * Describes registered classes at run time and works on objects through those descriptions. Each
 * type gets one TypeDesc linked to its base, and lookups climb that chain from the most derived
 * class. InvokeOperation finds an object's description, picks an overload by the argument's kind
 * and runs it through Call, which bounds recursion. VisitReferences walks the described fields and
 * hands the references inside them to a callback that may change them.
 */
#include "TypeRegistry.h"

#include <algorithm>

#include "Component.h"
#include "Log.h"

namespace showroom {

const char* FieldKindName(FieldKind k) {
  switch (k) {
    case FieldKind::Bool: return "bool";
    case FieldKind::Int: return "int";
    case FieldKind::Float: return "float";
    case FieldKind::String: return "string";
    case FieldKind::Vec2: return "vector2";
    case FieldKind::Vec3: return "vector3";
    case FieldKind::Vec4: return "vector4";
    case FieldKind::Quat: return "quaternion";
    case FieldKind::Color: return "colour";
    case FieldKind::ObjectRef: return "object reference";
    case FieldKind::ComponentRef: return "component reference";
    case FieldKind::AssetRef: return "asset reference";
    case FieldKind::List: return "list";
    case FieldKind::Record: return "record";
    case FieldKind::Enum: return "enum";
    case FieldKind::EventList: return "event list";
  }
  return "?";
}

const char* ArgKindName(ArgKind k) {
  switch (k) {
    case ArgKind::None: return "no";
    case ArgKind::Bool: return "bool";
    case ArgKind::Int: return "int";
    case ArgKind::Float: return "float";
    case ArgKind::String: return "string";
    case ArgKind::ObjectRef: return "object";
  }
  return "?";
}

namespace {
std::string ClassName(const std::type_info& t) {
  // The registered name is preferred because type_info::name() is implementation-defined and may
  // be hard to read.
  if (const TypeDesc* d = TypeRegistry::Get().Find(t)) return d->name;
  return t == typeid(Object) ? "object" : t.name();
}
}  // namespace

void ReportBadArgument(const std::string& type, const std::string& operation, ArgKind expected, const Value& got,
                       const std::type_info* expectedClass) {
  std::string text = "Operation " + type + "." + operation + " expects a " + ArgKindName(expected) + " argument";
  // When the argument is a live object and a class is expected, the kind alone would not explain
  // the mismatch, so the text names the wanted class and the object received.
  if (const RefBase* r = std::get_if<RefBase>(&got); r && r->GetObject() && expectedClass)
    text = "Operation " + type + "." + operation + " expects a " + ClassName(*expectedClass) + ", got " +
           r->GetObject()->ToString();
  Log::Error(text);
}

std::string MethodDesc::ArgClassName() const { return argClass ? ClassName(*argClass) : "object"; }

const TypeDesc* FieldType::Target() const { return cppType ? TypeRegistry::Get().Find(*cppType) : nullptr; }
std::string FieldType::TargetName() const {
  if (auto* t = Target()) return t->name;
  return cppType ? cppType->name() : "";
}

// A type counts as itself. Comparing addresses is enough, as the registry keeps one description
// per C++ type.
bool TypeDesc::IsA(const TypeDesc* other) const {
  for (const TypeDesc* t = this; t; t = t->base)
    if (t == other) return true;
  return false;
}

// Base fields come first. A field redeclared with the same name is listed at both levels, whereas
// FindField returns the derived one. The pointers lead into the field lists, so they last until a
// list is changed.
std::vector<const FieldDesc*> TypeDesc::AllFields() const {
  std::vector<const FieldDesc*> out;
  if (base) out = base->AllFields();
  for (auto& f : fields) out.push_back(&f);
  return out;
}

const FieldDesc* TypeDesc::FindField(const std::string& n) const {
  for (const TypeDesc* t = this; t; t = t->base)
    for (auto& f : t->fields)
      if (f.name == n) return &f;
  return nullptr;
}

const MethodDesc* TypeDesc::FindMethod(const std::string& n) const {
  for (const TypeDesc* t = this; t; t = t->base)
    for (auto& m : t->methods)
      if (m.name == n) return &m;
  return nullptr;
}

// Picks in the order exact kind, int/float conversion, overload without argument, then the nearest
// of that name. Given an int and overloads for string, float and none, the float one wins; given a
// bool, the one without argument. An exact match in a base class beats an inexact one in a derived
// class. The last resort may not fit the argument, so a result does not prove that the kinds
// agree.
const MethodDesc* TypeDesc::FindMethod(const std::string& n, ArgKind given) const {
  const MethodDesc *first = nullptr, *converts = nullptr, *none = nullptr;
  for (const TypeDesc* t = this; t; t = t->base)
    for (auto& m : t->methods) {
      if (m.name != n) continue;
      if (m.arg == given) return &m;
      if (!first) first = &m;
      const bool numbers = (given == ArgKind::Int && m.arg == ArgKind::Float) || (given == ArgKind::Float && m.arg == ArgKind::Int);
      if (numbers && !converts) converts = &m;
      if (m.arg == ArgKind::None && !none) none = &m;
    }
  return converts ? converts : none ? none : first;
}

std::vector<const MethodDesc*> TypeDesc::OverloadsOf(const std::string& n) const {
  std::vector<const MethodDesc*> out;
  for (const TypeDesc* t = this; t; t = t->base)
    for (auto& m : t->methods)
      if (m.name == n && std::none_of(out.begin(), out.end(), [&](const MethodDesc* o) { return o->arg == m.arg; }))
        out.push_back(&m);
  return out;
}

const RoutineDesc* TypeDesc::FindRoutine(const std::string& n) const {
  for (const TypeDesc* t = this; t; t = t->base)
    for (auto& r : t->routines)
      if (r.name == n) return &r;
  return nullptr;
}

bool TypeDesc::Implements(const std::type_info& iface) const {
  for (const TypeDesc* t = this; t; t = t->base)
    for (auto& i : t->interfaces)
      if (*i.type == iface) return true;
  return false;
}

// The stored cast is needed because an interface part may lie at another address than the Object,
// so reinterpreting the pointer would not do. Null means no object, or an interface not listed
// along the base chain.
void* TypeDesc::CastTo(const std::type_info& iface, Object* o) const {
  if (!o) return nullptr;
  for (const TypeDesc* t = this; t; t = t->base)
    for (auto& i : t->interfaces)
      if (*i.type == iface) return i.cast(o);
  return nullptr;
}

TypeRegistry& TypeRegistry::Get() {
  // Built on first call, so registration from static initialisers works whatever order they run
  // in.
  static TypeRegistry r;
  return r;
}

TypeDesc* TypeRegistry::FindOrAdd(const std::string& name, const std::type_info& t) {
  // A type already known is returned unchanged and the given name is ignored, so repeated
  // registration adds no second entry.
  if (auto it = byType_.find(std::type_index(t)); it != byType_.end()) return it->second;
  auto d = std::make_unique<TypeDesc>();
  d->name = name;
  d->cppType = &t;
  // Equals the index in types_, so it reflects the order of registration.
  d->order = types_.size();
  TypeDesc* raw = d.get();
  // types_ owns the descriptions on the heap, so the raw pointers in both maps and in callers
  // survive its growth.
  types_.push_back(std::move(d));
  byName_[name] = raw;
  byType_[std::type_index(t)] = raw;
  return raw;
}

const TypeDesc* TypeRegistry::Find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const TypeDesc* TypeRegistry::Find(const std::type_info& t) const {
  auto it = byType_.find(std::type_index(t));
  return it == byType_.end() ? nullptr : it->second;
}

// Looks up the dynamic type exactly: an unregistered subclass gives null even if its base is
// registered.
const TypeDesc* TypeRegistry::TypeOf(const Object& o) const { return Find(typeid(o)); }

// True means the operation was started and came back, not that it had an effect. An absent target
// fails silently, while an unknown operation is logged.
bool TypeRegistry::InvokeOperation(Object* target, const std::string& operation, const Value& argument) const {
  if (IsAbsent(target)) return false;
  const TypeDesc* t = TypeOf(*target);
  const MethodDesc* m = t ? t->FindMethod(operation, KindOf(argument)) : nullptr;
  if (!m) {
    Log::Error("No operation '" + operation + "' on " + target->ToString());
    return false;
  }
  return Call(target, *m, argument);
}

namespace {
struct RunningCall {
  const Object* target;
  const MethodDesc* method;
};
// Operations running now, innermost last (outside the targets: a target may be freed meanwhile).
std::vector<RunningCall>& RunningCalls() {
  static std::vector<RunningCall> running;
  return running;
}
}  // namespace

bool TypeRegistry::Call(Object* target, const MethodDesc& m, const Value& argument) const {
  auto& running = RunningCalls();
  // Counts the same method on the same target only, so separate operations do not use up each
  // other's allowance. A cycle through several operations is still stopped, since each of them
  // recurs. Stored targets are compared by address and not followed, as they may be gone.
  const auto nested = std::count_if(running.begin(), running.end(), [&](const RunningCall& c) {
    return c.target == target && c.method == &m;
  });
  if (nested >= EventListBase::MAX_NESTED_INVOKES) {
    const TypeDesc* t = TypeOf(*target);
    Log::Error("Refused to run " + (t ? t->name : std::string("?")) + "." + m.name + " on " + target->ToString() +
               " inside itself more than " + std::to_string(EventListBase::MAX_NESTED_INVOKES) + " deep");
    return false;
  }
  running.push_back({target, &m});
  // A destructor does the pop so that an exception from the operation cannot leave a stale entry
  // that would count as nesting later.
  struct Pop {
    std::vector<RunningCall>& running;
    ~Pop() { running.pop_back(); }
  } pop{running};
  // An operation without argument gets an empty value, even if the caller supplied one.
  m.call(target, m.arg == ArgKind::None ? Value{} : argument);
  return true;
}

// The kind decides how the untyped pointer is cast, so it must match the real field exactly. Lists
// and records are followed inward; kinds that hold no references fall through to the default.
static void VisitValue(const FieldType& type, void* p, const std::function<void(RefBase&, const FieldType&)>& visit) {
  switch (type.kind) {
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef:
    case FieldKind::AssetRef:
      visit(*static_cast<RefBase*>(p), type);
      break;
    case FieldKind::List: {
      // The size is read once, so the callback may change references but must not resize the list.
      size_t n = type.listSize(p);
      for (size_t i = 0; i < n; ++i) VisitValue(*type.element, type.listAt(p, i), visit);
      break;
    }
    case FieldKind::Record:
      // A record whose type is not registered is passed over.
      if (auto* rec = type.Target()) VisitReferences(*rec, p, visit);
      break;
    case FieldKind::EventList: {
      // References in an event list carry no declared field type, so these two describe them: any
      // Component as target, any Object as argument. Being static, they outlive the visit.
      static const FieldType targetType = [] {
        FieldType t;
        t.kind = FieldKind::ComponentRef;
        t.cppType = &typeid(Component);
        return t;
      }();
      static const FieldType argType = [] {
        FieldType t;
        t.kind = FieldKind::ObjectRef;
        t.cppType = &typeid(Object);
        return t;
      }();
      auto* list = static_cast<EventListBase*>(p);
      for (auto& l : list->persistent) {
        visit(l.target, targetType);
        // Arguments such as numbers or strings hold no reference and are skipped.
        if (auto* r = std::get_if<RefBase>(&l.argument)) visit(*r, argType);
      }
      break;
    }
    default:
      break;
  }
}

void VisitReferences(const TypeDesc& type, void* self, const std::function<void(RefBase&, const FieldType&)>& visit) {
  // Going through AllFields includes inherited fields, base class first.
  for (const FieldDesc* f : type.AllFields()) VisitValue(f->type, f->access(self), visit);
}

void VisitReferences(Object& object, const std::function<void(RefBase&, const FieldType&)>& visit) {
  // The address passed on is that of the Object base, so the field accessors of object types must
  // start from an Object pointer. An unregistered type is not visited at all.
  if (const TypeDesc* t = TypeRegistry::Get().TypeOf(object)) VisitReferences(*t, static_cast<void*>(&object), visit);
}

}  // namespace showroom
