/*
 * Ties coroutines to frame time. At a co_await that has to wait, the matching await_suspend stores
 * what the routine waits for in its shared RoutineState. RoutineReady later compares that record
 * with Time or the awaited object, and Scene resumes the routine once it returns true. A coroutine
 * frame is destroyed by whichever of Routine and RoutineState holds its handle.
 */
#include "Routine.h"

#include <exception>

#include "Log.h"
#include "Time.h"

namespace showroom {

Routine Routine::promise_type::get_return_object() { return Routine(Handle::from_promise(*this)); }

void Routine::promise_type::unhandled_exception() noexcept {
  try {
    // Rethrowing lets the handlers see the exception's type. The coroutine then goes to its final
    // suspend point, so a failed routine ends like a finished one.
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("Routine failed: ") + e.what());
  } catch (...) {
    Log::Error("Routine failed with an unknown exception");
  }
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void RoutineState::Destroy() {
  if (handle) {
    // The member is cleared first, so a destructor run by destroy() that calls Destroy() again
    // finds no handle.
    auto h = handle;
    handle = nullptr;
    h.destroy();
  }
  finished = true;
}

RoutineState::~RoutineState() {
  if (handle) handle.destroy();
}

static RoutineState* StateOf(Routine::Handle h) { return h.promise().state.get(); }

void RoutineHandle::await_suspend(Routine::Handle h) const noexcept {
  if (auto* s = StateOf(h)) s->wait = WaitRoutineState{state_};
}

void WaitFrame::await_suspend(Routine::Handle h) const noexcept {
  if (auto* s = StateOf(h)) s->wait = WaitFrameState{Time::frameCount};
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
  if (auto* s = StateOf(h)) s->wait = WaitSecondsState{Time::time + double(seconds), Time::frameCount};
}

void WaitAsync::await_suspend(Routine::Handle h) const noexcept {
  if (auto* s = StateOf(h)) s->wait = WaitAsyncState{op, keep};
}

void WaitUntil::await_suspend(Routine::Handle h) const noexcept {
  if (auto* s = StateOf(h)) s->wait = WaitUntilState{condition};
}

bool RoutineReady(const RoutineState& s) {
  // Frame numbers compare strictly: a wait begun in frame 10 ends in frame 11 at the earliest,
  // even for zero seconds. A null operation, null routine or empty condition counts as over.
  return std::visit(
      [](const auto& w) -> bool {
        using W = std::decay_t<decltype(w)>;
        if constexpr (std::is_same_v<W, WaitNone>) return true;
        else if constexpr (std::is_same_v<W, WaitFrameState>) return Time::frameCount > w.frame;
        else if constexpr (std::is_same_v<W, WaitSecondsState>) return Time::frameCount > w.frame && Time::time + 1e-6 >= w.due;
        else if constexpr (std::is_same_v<W, WaitAsyncState>) return !w.op || w.op->IsDone();
        else if constexpr (std::is_same_v<W, WaitRoutineState>) return !w.other || w.other->finished;
        else return !w.condition || w.condition();
      },
      s.wait);
}

}  // namespace showroom
