#pragma once
#include <memory>
#include <type_traits>

#include "Object.h"

namespace showroom {

// Untyped part of a handle; the type registry and reference remapping work on this.
class RefBase {
 public:
  RefBase() = default;
  explicit RefBase(Object* o) { Reset(o); }

  Object* GetObject() const { return (object_ && liveness_ && liveness_->alive) ? object_ : nullptr; }
  void Reset(Object* o = nullptr) {
    object_ = o;
    liveness_ = o ? o->LivenessToken() : nullptr;
  }
  // True when the handle was set to something, even if that has died since.
  bool WasSet() const { return object_ != nullptr; }

 protected:
  Object* object_ = nullptr;
  std::shared_ptr<Liveness> liveness_;
};

// Weak handle to an engine object: reads as absent once its target is destroyed.
template <typename T>
class Ref : public RefBase {

 public:
  using element_type = T;
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : RefBase(ToObject(p)) {}
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : RefBase(ToObject(static_cast<T*>(other.Get()))) {}

  T* Get() const { return static_cast<T*>(GetObject()); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return GetObject() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }

 private:
  static Object* ToObject(T* p) { return p ? static_cast<Object*>(p) : nullptr; }
};

// True when an engine object pointer is missing or destroyed.
inline bool IsAbsent(const Object* o) { return o == nullptr || !o->IsAlive(); }

}  // namespace showroom
