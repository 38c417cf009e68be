#pragma once
#include <type_traits>

#include "engine/core/Ref.h"

namespace showroom {

// Weak handle to a component through one of the interfaces it implements: reads as absent once
// the component is destroyed, as Ref does for engine classes.
template <typename I>
class InterfaceRef {
 public:
  InterfaceRef() = default;
  InterfaceRef(std::nullptr_t) {}
  InterfaceRef(Object* owner, I* iface) : owner_(iface ? owner : nullptr), iface_(owner ? iface : nullptr) {}
  // From a component that implements I.
  template <typename C, typename = std::enable_if_t<std::is_base_of_v<Object, C> && std::is_convertible_v<C*, I*>>>
  InterfaceRef(C* component) : InterfaceRef(static_cast<Object*>(component), static_cast<I*>(component)) {}

  I* Get() const { return owner_.GetObject() ? iface_ : nullptr; }
  I* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  Object* Owner() const { return owner_.GetObject(); }

 private:
  RefBase owner_;
  I* iface_ = nullptr;
};

}  // namespace showroom
