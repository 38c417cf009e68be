/*
 * Defines coroutines that run in steps across frames. Calling one yields a Routine that owns the
 * suspended frame; Release hands the frame on, and RoutineState then keeps it together with the
 * current wait and the owner. A co_await first asks await_ready, and if that is false,
 * await_suspend records a wait for RoutineReady to test. Handles share the state, so they can
 * still be asked about a routine whose frame is gone.
 */
#pragma once
#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "AsyncOperation.h"
#include "Object.h"

namespace showroom {

class Component;
struct RoutineState;

// What a suspended routine waits for.
struct WaitNone {};
struct WaitFrameState { int frame; };
struct WaitSecondsState { double due; int frame; };
// keep shares ownership when the caller gave it; otherwise op is a bare pointer that must outlive
// the wait.
struct WaitAsyncState { const AsyncOperation* op; std::shared_ptr<const AsyncOperation> keep; };
struct WaitRoutineState { std::shared_ptr<RoutineState> other; };
struct WaitUntilState { std::function<bool()> condition; };
using RoutineWait = std::variant<WaitNone, WaitFrameState, WaitSecondsState, WaitAsyncState, WaitRoutineState, WaitUntilState>;

// A frame-stepped routine: the return type of a coroutine run by a component.
class Routine {
 public:
  struct promise_type {
    std::shared_ptr<RoutineState> state;
    Routine get_return_object();
    // Calling the coroutine doesn't run its body; the first step comes with the first resume().
    std::suspend_always initial_suspend() noexcept { return {}; }
    // Staying suspended at the end lets done() be read and keeps the frame until it is destroyed
    // explicitly.
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  // Gives up ownership: the caller must see to the frame's destruction, as the destructor no
  // longer will.
  Handle Release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }
  bool Valid() const { return bool(handle_); }

 private:
  Handle handle_{};
};

// Shared bookkeeping of one running routine.
struct RoutineState {
  Routine::Handle handle{};
  std::string name;
  Component* owner = nullptr;
  // Tested before owner is used, since the bare pointer can't tell that the component is gone.
  std::shared_ptr<Liveness> ownerLiveness;
  RoutineWait wait;
  bool finished = false;
  bool running = false;  // inside resume()
  // Acted on after resume() returns, because a coroutine frame must not be destroyed while it
  // runs.
  bool stopRequested = false;
  ~RoutineState();
  void Destroy();
};

// Handle to a started routine; awaiting it waits until the routine ends.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
  bool IsRunning() const { return state_ && !state_->finished; }
  bool Valid() const { return bool(state_); }
  const std::shared_ptr<RoutineState>& State() const { return state_; }

  // An empty or finished handle doesn't suspend the awaiting routine at all.
  bool await_ready() const noexcept { return !IsRunning(); }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}

 private:
  std::shared_ptr<RoutineState> state_;
};

// Waits, used as `co_await WaitFrame();`
struct WaitFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Scaled seconds: affected by the time scale.
struct WaitSeconds {
  float seconds;
  explicit WaitSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// An operation already done at the co_await continues at once, without waiting a frame.
struct WaitAsync {
  const AsyncOperation* op;
  std::shared_ptr<const AsyncOperation> keep;
  explicit WaitAsync(const AsyncOperation& o) : op(&o) {}
  explicit WaitAsync(std::shared_ptr<const AsyncOperation> o) : op(o.get()), keep(std::move(o)) {}
  bool await_ready() const noexcept { return !op || op->IsDone(); }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitUntil {
  std::function<bool()> condition;
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// True when the routine's wait is over at this point of the frame.
bool RoutineReady(const RoutineState& s);

}  // namespace showroom
