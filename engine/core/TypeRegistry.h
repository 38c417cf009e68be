#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "Color.h"
#include "EventList.h"
#include "Ref.h"
#include "Routine.h"
#include "Value.h"

namespace showroom {

class Component;
class SceneObject;

enum class FieldKind {
  Bool, Int, Float, String, Vec2, Vec3, Vec4, Quat, Color,
  ObjectRef,     // Ref<SceneObject>
  ComponentRef,  // Ref<SomeComponent>
  AssetRef,      // Ref<SomeAsset>
  List,          // std::vector<X> or std::array<X, N>
  Record,        // a registered plain struct
  Enum,          // a registered enum
  EventList
};
const char* FieldKindName(FieldKind k);

enum class TypeCategory { Component, Asset, Record, Enum };

struct TypeDesc;

// The type of a field's value.
struct FieldType {
  FieldKind kind = FieldKind::Int;
  const std::type_info* cppType = nullptr;  // target class of a ref, the record or enum type
  std::shared_ptr<FieldType> element;       // lists
  size_t fixedSize = 0;                     // std::array length; 0 for growable lists
  size_t (*listSize)(const void*) = nullptr;
  void* (*listAt)(void*, size_t) = nullptr;
  void (*listResize)(void*, size_t) = nullptr;
  int (*enumGet)(const void*) = nullptr;
  void (*enumSet)(void*, int) = nullptr;
  ArgKind eventArg = ArgKind::None;  // event lists
  // An asset reference whose asset may fail to load without failing the file that holds it:
  // the loader logs the error and leaves the reference empty, and the owner reports it.
  bool optionalAsset = false;
  // Registered description of cppType (records, enums, ref targets), when registered.
  const TypeDesc* Target() const;
  std::string TargetName() const;
};

struct FieldDesc {
  std::string name;
  FieldType type;
  // From the owner (an Object* for components and assets, the record itself for records)
  // to the field's storage.
  std::function<void*(void*)> access;
};

struct MethodDesc {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Object*, const Value&)> call;
  // Object arguments: the parameter's class, and whether an object is one.
  const std::type_info* argClass = nullptr;
  bool (*isArgClass)(Object*) = nullptr;
  // Null (none, or destroyed) is always accepted.
  bool Accepts(Object* o) const { return !o || !isArgClass || isArgClass(o); }
  // The registered name of the parameter's class ("object" when it takes any).
  std::string ArgClassName() const;
};

struct RoutineDesc {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<Routine(Object*, const Value&)> start;
};

struct InterfaceDesc {
  const std::type_info* type;
  void* (*cast)(Object*);
};

struct TypeDesc {
  std::string name;
  const std::type_info* cppType = nullptr;
  TypeCategory category = TypeCategory::Record;
  const TypeDesc* base = nullptr;
  size_t order = 0;
  std::vector<FieldDesc> fields;  // own fields; AllFields() adds the bases'
  std::vector<MethodDesc> methods;
  std::vector<RoutineDesc> routines;
  std::vector<InterfaceDesc> interfaces;
  std::vector<std::pair<std::string, int>> enumValues;
  std::function<std::unique_ptr<Object>()> create;               // components, assets
  std::function<std::unique_ptr<Object>(const Object&)> clone;   // components, assets
  std::function<std::shared_ptr<void>()> createRecord;           // records

  bool IsA(const TypeDesc* other) const;
  std::vector<const FieldDesc*> AllFields() const;
  const FieldDesc* FindField(const std::string& n) const;
  // The first operation of that name (own class first, then the bases).
  const MethodDesc* FindMethod(const std::string& n) const;
  // The form of an operation for an argument of kind `given`: the same kind, else a number of
  // the other kind (int and float convert), else the form without argument, else the first.
  const MethodDesc* FindMethod(const std::string& n, ArgKind given) const;
  // Every form of an operation, one per argument kind (a class's own hides its bases').
  std::vector<const MethodDesc*> OverloadsOf(const std::string& n) const;
  const RoutineDesc* FindRoutine(const std::string& n) const;
  bool Implements(const std::type_info& iface) const;
  void* CastTo(const std::type_info& iface, Object* o) const;
};

template <typename T> struct IsRef : std::false_type {};
template <typename T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };
template <typename T> struct IsVector : std::false_type {};
template <typename T, typename A> struct IsVector<std::vector<T, A>> : std::true_type { using Element = T; };
template <typename T> struct IsStdArray : std::false_type {};
template <typename T, size_t N> struct IsStdArray<std::array<T, N>> : std::true_type {
  using Element = T;
  static constexpr size_t size = N;
};

template <typename M> FieldType MakeFieldType();

template <typename T> constexpr ArgKind ArgKindOfParam() {
  using D = std::decay_t<T>;
  if constexpr (std::is_same_v<D, bool>) return ArgKind::Bool;
  else if constexpr (std::is_same_v<D, int>) return ArgKind::Int;
  else if constexpr (std::is_same_v<D, float>) return ArgKind::Float;
  else if constexpr (std::is_same_v<D, std::string>) return ArgKind::String;
  else return ArgKind::ObjectRef;
}

// Reads a Value as a parameter of type T (int and float convert into each other).
template <typename T> bool ValueAs(const Value& v, T& out) {
  using D = std::decay_t<T>;
  if constexpr (std::is_same_v<D, bool>) {
    if (auto* p = std::get_if<bool>(&v)) { out = *p; return true; }
  } else if constexpr (std::is_same_v<D, int>) {
    if (auto* p = std::get_if<int>(&v)) { out = *p; return true; }
    if (auto* p = std::get_if<float>(&v)) { out = int(*p); return true; }
  } else if constexpr (std::is_same_v<D, float>) {
    if (auto* p = std::get_if<float>(&v)) { out = *p; return true; }
    if (auto* p = std::get_if<int>(&v)) { out = float(*p); return true; }
  } else if constexpr (std::is_same_v<D, std::string>) {
    if (auto* p = std::get_if<std::string>(&v)) { out = *p; return true; }
  } else if constexpr (IsRef<D>::value) {
    if (auto* p = std::get_if<RefBase>(&v)) {
      using Target = typename IsRef<D>::Target;
      Object* o = p->GetObject();
      if (!o) { out = D(); return true; }
      if (auto* t = dynamic_cast<Target*>(o)) { out = D(t); return true; }
    }
    if (std::holds_alternative<std::monostate>(v)) { out = D(); return true; }
  } else if constexpr (std::is_pointer_v<D>) {
    using Target = std::remove_pointer_t<D>;
    if (auto* p = std::get_if<RefBase>(&v)) {
      // An object of another class is refused, not passed as null.
      Object* o = p->GetObject();
      if (!o) { out = nullptr; return true; }
      if (auto* t = dynamic_cast<Target*>(o)) { out = t; return true; }
    }
    if (std::holds_alternative<std::monostate>(v)) { out = nullptr; return true; }
  }
  return false;
}

void ReportBadArgument(const std::string& type, const std::string& operation, ArgKind expected, const Value& got,
                       const std::type_info* expectedClass);

// The class an object parameter takes (Ref<T> or T*); void for the other kinds.
template <typename A> struct ParamClass { using Type = void; };
template <typename T> struct ParamClass<Ref<T>> { using Type = T; };
template <typename T> struct ParamClass<T*> { using Type = std::remove_const_t<T>; };

// Registers one class: its fields, operations, routines, base and interfaces.
template <typename T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeDesc* d) : d_(d) {}

  template <typename B> TypeBuilder& Base();

  template <typename M> TypeBuilder& Field(const std::string& name, M T::*member) {
    if (d_->FindField(name)) return *this;  // registered again: keep the first
    FieldDesc f;
    f.name = name;
    f.type = MakeFieldType<M>();
    if constexpr (std::is_base_of_v<Object, T>)
      f.access = [member](void* self) -> void* { return &(static_cast<T*>(static_cast<Object*>(self))->*member); };
    else
      f.access = [member](void* self) -> void* { return &(static_cast<T*>(self)->*member); };
    d_->fields.push_back(std::move(f));
    return *this;
  }

  // Marks the field registered last as an optional asset reference (see FieldType).
  TypeBuilder& Optional() {
    if (!d_->fields.empty() && d_->fields.back().type.kind == FieldKind::AssetRef) d_->fields.back().type.optionalAsset = true;
    return *this;
  }

  // One name may be registered once per argument kind (overloads); a kind registered again
  // under the same name keeps the first.
  template <typename R> TypeBuilder& Method(const std::string& name, R (T::*fn)()) {
    if (HasOwnMethod(name, ArgKind::None)) return *this;
    d_->methods.push_back({name, ArgKind::None, [fn](Object* o, const Value&) { (static_cast<T*>(o)->*fn)(); }});
    return *this;
  }
  template <typename R, typename A> TypeBuilder& Method(const std::string& name, R (T::*fn)(A)) {
    constexpr ArgKind kind = ArgKindOfParam<A>();
    if (HasOwnMethod(name, kind)) return *this;
    using Class = typename ParamClass<std::decay_t<A>>::Type;
    const std::type_info* argClass = nullptr;
    if constexpr (!std::is_void_v<Class>) argClass = &typeid(Class);
    std::string type = d_->name;
    MethodDesc m{name, kind, [fn, type, name, argClass](Object* o, const Value& v) {
                   std::decay_t<A> a{};
                   if (!ValueAs(v, a)) return ReportBadArgument(type, name, kind, v, argClass);
                   (static_cast<T*>(o)->*fn)(a);
                 }};
    if constexpr (!std::is_void_v<Class>) {
      m.argClass = argClass;
      if constexpr (!std::is_same_v<Class, Object>)
        m.isArgClass = [](Object* o) { return dynamic_cast<Class*>(o) != nullptr; };
    }
    d_->methods.push_back(std::move(m));
    return *this;
  }
  TypeBuilder& Coroutine(const std::string& name, Routine (T::*fn)()) {
    d_->routines.push_back({name, ArgKind::None, [fn](Object* o, const Value&) { return (static_cast<T*>(o)->*fn)(); }});
    return *this;
  }
  template <typename A> TypeBuilder& Coroutine(const std::string& name, Routine (T::*fn)(A)) {
    std::string type = d_->name;
    d_->routines.push_back({name, ArgKindOfParam<A>(), [fn, type, name](Object* o, const Value& v) -> Routine {
                              std::decay_t<A> a{};
                              if (!ValueAs(v, a)) {
                                ReportBadArgument(type, name, ArgKindOfParam<A>(), v, nullptr);
                                return Routine();
                              }
                              return (static_cast<T*>(o)->*fn)(a);
                            }});
    return *this;
  }
  template <typename I> TypeBuilder& Interface() {
    static_assert(std::is_base_of_v<I, T>, "class does not implement the interface");
    if (!d_->Implements(typeid(I)))
      d_->interfaces.push_back({&typeid(I), [](Object* o) -> void* { return static_cast<I*>(static_cast<T*>(o)); }});
    return *this;
  }

  TypeDesc& Desc() { return *d_; }

 private:
  bool HasOwnMethod(const std::string& name, ArgKind kind) const {
    for (auto& m : d_->methods)
      if (m.name == name && m.arg == kind) return true;
    return false;
  }
  TypeDesc* d_;
};

// The one registry: loading, cloning, remapping and interface lookups all go through it.
class TypeRegistry {
 public:
  static TypeRegistry& Get();

  template <typename T> TypeBuilder<T> Register(const std::string& name) {
    TypeDesc* d = FindOrAdd(name, typeid(T));
    if constexpr (std::is_base_of_v<Component, T> || std::is_base_of_v<Object, T>) {
      d->category = std::is_base_of_v<Component, T> ? TypeCategory::Component : TypeCategory::Asset;
      if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        d->create = [] { return std::unique_ptr<Object>(new T()); };
      if constexpr (std::is_copy_constructible_v<T> && !std::is_abstract_v<T>)
        d->clone = [](const Object& o) { return std::unique_ptr<Object>(new T(static_cast<const T&>(o))); };
    } else {
      d->category = TypeCategory::Record;
      if constexpr (std::is_default_constructible_v<T>)
        d->createRecord = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
    }
    return TypeBuilder<T>(d);
  }

  template <typename E> void RegisterEnum(const std::string& name, std::vector<std::pair<std::string, E>> values) {
    static_assert(std::is_enum_v<E>);
    TypeDesc* d = FindOrAdd(name, typeid(E));
    d->category = TypeCategory::Enum;
    d->enumValues.clear();
    for (auto& [n, v] : values) d->enumValues.push_back({n, int(v)});
  }

  const TypeDesc* Find(const std::string& name) const;
  const TypeDesc* Find(const std::type_info& t) const;
  template <typename T> const TypeDesc* Find() const { return Find(typeid(T)); }
  // The registered type of an object's most derived class.
  const TypeDesc* TypeOf(const Object& o) const;
  const std::vector<std::unique_ptr<TypeDesc>>& Types() const { return types_; }

  // Runs a registered operation (no argument or one) by name on a component or asset, the form
  // chosen by the argument's kind; false with an error line when it does not exist.
  bool InvokeOperation(Object* target, const std::string& operation, const Value& argument) const;
  // Runs one operation on a target. The same operation may run inside itself on the same target
  // only EventListBase::MAX_NESTED_INVOKES deep; one level more is refused (false, error line).
  bool Call(Object* target, const MethodDesc& method, const Value& argument) const;

 private:
  TypeDesc* FindOrAdd(const std::string& name, const std::type_info& t);
  std::vector<std::unique_ptr<TypeDesc>> types_;
  std::unordered_map<std::string, TypeDesc*> byName_;
  std::unordered_map<std::type_index, TypeDesc*> byType_;
};

template <typename T> TypeBuilder<T> Register(const std::string& name) { return TypeRegistry::Get().Register<T>(name); }

template <typename T>
template <typename B>
TypeBuilder<T>& TypeBuilder<T>::Base() {
  static_assert(std::is_base_of_v<B, T>);
  d_->base = TypeRegistry::Get().Find(typeid(B));
  return *this;
}

template <typename M> FieldType MakeFieldType() {
  FieldType t;
  if constexpr (std::is_same_v<M, bool>) t.kind = FieldKind::Bool;
  else if constexpr (std::is_same_v<M, int>) t.kind = FieldKind::Int;
  else if constexpr (std::is_same_v<M, float>) t.kind = FieldKind::Float;
  else if constexpr (std::is_same_v<M, std::string>) t.kind = FieldKind::String;
  else if constexpr (std::is_same_v<M, glm::vec2>) t.kind = FieldKind::Vec2;
  else if constexpr (std::is_same_v<M, glm::vec3>) t.kind = FieldKind::Vec3;
  else if constexpr (std::is_same_v<M, glm::vec4>) t.kind = FieldKind::Vec4;
  else if constexpr (std::is_same_v<M, glm::quat>) t.kind = FieldKind::Quat;
  else if constexpr (std::is_same_v<M, Color>) t.kind = FieldKind::Color;
  else if constexpr (IsRef<M>::value) {
    using Target = typename IsRef<M>::Target;
    t.cppType = &typeid(Target);
    if constexpr (std::is_same_v<Target, SceneObject>) t.kind = FieldKind::ObjectRef;
    else if constexpr (std::is_base_of_v<Component, Target>) t.kind = FieldKind::ComponentRef;
    else t.kind = FieldKind::AssetRef;
  } else if constexpr (IsVector<M>::value) {
    using E = typename IsVector<M>::Element;
    t.kind = FieldKind::List;
    t.element = std::make_shared<FieldType>(MakeFieldType<E>());
    t.listSize = [](const void* p) { return static_cast<const M*>(p)->size(); };
    t.listAt = [](void* p, size_t i) -> void* { return &(*static_cast<M*>(p))[i]; };
    t.listResize = [](void* p, size_t n) { static_cast<M*>(p)->resize(n); };
  } else if constexpr (IsStdArray<M>::value) {
    using E = typename IsStdArray<M>::Element;
    t.kind = FieldKind::List;
    t.fixedSize = IsStdArray<M>::size;
    t.element = std::make_shared<FieldType>(MakeFieldType<E>());
    t.listSize = [](const void*) { return IsStdArray<M>::size; };
    t.listAt = [](void* p, size_t i) -> void* { return &(*static_cast<M*>(p))[i]; };
  } else if constexpr (std::is_enum_v<M>) {
    t.kind = FieldKind::Enum;
    t.cppType = &typeid(M);
    t.enumGet = [](const void* p) { return int(*static_cast<const M*>(p)); };
    t.enumSet = [](void* p, int v) { *static_cast<M*>(p) = static_cast<M>(v); };
  } else if constexpr (std::is_base_of_v<EventListBase, M>) {
    t.kind = FieldKind::EventList;
    t.cppType = &typeid(M);
    t.eventArg = M().ArgumentKind();
  } else {
    static_assert(std::is_class_v<M>, "unsupported field type");
    t.kind = FieldKind::Record;
    t.cppType = &typeid(M);
  }
  return t;
}

// Walks every reference held in an object's registered fields (nested lists, records and the
// targets of event lists included).
void VisitReferences(const TypeDesc& type, void* self, const std::function<void(RefBase&, const FieldType&)>& visit);
void VisitReferences(Object& object, const std::function<void(RefBase&, const FieldType&)>& visit);

}  // namespace showroom
