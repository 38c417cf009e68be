#pragma once
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "Object.h"

namespace showroom {

// A callable with an identity: its target together with its operation. Two Actions made
// separately for the same target and member function are the same listener, so removing a
// listener needs the same pair, not the same callable object.
template <typename... Args>
class Action {
 public:
  Action() = default;
  // Anonymous callable: only copies of this Action share its identity.
  Action(std::function<void(Args...)> fn) : fn_(std::move(fn)), uid_(NextUid()) {}
  // Named identity for callables that stand for an operation of a target.
  Action(const void* target, std::string operation, std::function<void(Args...)> fn)
      : fn_(std::move(fn)), target_(target), key_(std::move(operation)) {}

  template <typename T, typename R>
  static Action Of(T* target, R (T::*member)(Args...)) {
    Action a;
    a.target_ = target;
    a.key_ = MemberKey(member);
    std::shared_ptr<Liveness> life;
    if constexpr (std::is_base_of_v<Object, T>) life = static_cast<Object*>(target)->LivenessToken();
    a.fn_ = [target, member, life](Args... args) {
      if (life && !life->alive) return;  // target destroyed: nothing to call
      (target->*member)(args...);
    };
    return a;
  }

  void operator()(Args... args) const {
    if (fn_) fn_(args...);
  }
  explicit operator bool() const { return bool(fn_); }
  bool SameAs(const Action& o) const {
    if (key_.empty() && o.key_.empty()) return uid_ != 0 && uid_ == o.uid_;
    return target_ == o.target_ && key_ == o.key_;
  }
  const void* Target() const { return target_; }

 private:
  template <typename M>
  static std::string MemberKey(M member) {
    std::string key(sizeof(M) + 1, '\0');
    key[0] = '#';  // never clashes with an operation name
    std::memcpy(key.data() + 1, &member, sizeof(M));
    return key;
  }
  static uint64_t NextUid() {
    static uint64_t next = 1;
    return next++;
  }
  std::function<void(Args...)> fn_;
  const void* target_ = nullptr;
  std::string key_;
  uint64_t uid_ = 0;
};

}  // namespace showroom
