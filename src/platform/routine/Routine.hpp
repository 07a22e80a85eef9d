#pragma once

#include <cstdint>
#include <exception>
#include <utility>

#include "platform/routine/Coroutine.hpp"

namespace kolva {

/// What a routine is waiting for before its next resumption.
enum class RoutineWait { None, NextStep, ScaledSeconds, UnscaledSeconds };

/// Suspends the routine for `seconds` of scaled time (stands still while the
/// time scale is 0).
struct WaitForSeconds final {
  float seconds;
};

/// Suspends the routine for `seconds` of unscaled time (goes on while paused).
struct WaitForUnscaledSeconds final {
  float seconds;
};

/// Suspends the routine until the next step.
struct WaitForNextStep final {};

// Every wait counts from the step after the one it began in: a routine
// started in an Update that waits for the next step resumes in the next
// step's routine phase, and one second of waiting is 60 steps whenever it
// began.

/// A timed routine: a C++20 coroutine that a component starts with
/// Component::StartRoutine. Write one as a function returning Routine that
/// co_awaits WaitForSeconds, WaitForUnscaledSeconds, WaitForNextStep or
/// another Routine (which then runs to its end inside this one).
///
/// Captures of a coroutine lambda die at the end of the statement that starts
/// it: pass values as parameters instead. A Routine owns its coroutine frame
/// until it is handed to a RoutineScheduler.
class [[nodiscard]] Routine final {
 public:
  struct promise_type;
  using Handle = coro::coroutine_handle<promise_type>;

  struct promise_type {
    RoutineWait wait = RoutineWait::None;
    double waitSeconds = 0.0;
    double waited = 0.0;
    std::uint64_t waitStep = 0;  // the step the wait began in; it counts from the next one
    bool waitStamped = true;     // false until the scheduler has set waitStep
    Handle parent;
    Handle child;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      coro::coroutine_handle<> await_suspend(Handle self) noexcept {
        Handle caller = self.promise().parent;
        if (caller) {
          caller.promise().child = {};
          return caller;
        }
        return coro::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }

    coro::suspend_always await_transform(WaitForSeconds w) {
      SetWait(RoutineWait::ScaledSeconds, w.seconds);
      return {};
    }
    coro::suspend_always await_transform(WaitForUnscaledSeconds w) {
      SetWait(RoutineWait::UnscaledSeconds, w.seconds);
      return {};
    }
    coro::suspend_always await_transform(WaitForNextStep) {
      SetWait(RoutineWait::NextStep, 0.0);
      return {};
    }
    /// Awaiting a nested routine: it starts at once and the caller resumes
    /// when it has finished.
    struct NestedAwaiter;
    NestedAwaiter await_transform(Routine nested);

   private:
    void SetWait(RoutineWait kind, double seconds) {
      wait = kind;
      waitSeconds = seconds;
      waited = 0.0;
      waitStamped = false;
    }
  };

  Routine(Routine&& other) noexcept : m_Handle(std::exchange(other.m_Handle, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      m_Handle = std::exchange(other.m_Handle, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  /// Gives up ownership of the frame (the scheduler takes it).
  Handle Release() { return std::exchange(m_Handle, {}); }

 private:
  friend struct promise_type::NestedAwaiter;
  explicit Routine(Handle handle) : m_Handle(handle) {}
  void Reset() {
    if (m_Handle) {
      m_Handle.destroy();
      m_Handle = {};
    }
  }

  Handle m_Handle;
};

struct Routine::promise_type::NestedAwaiter {
  Routine nested;
  bool await_ready() noexcept { return !nested.m_Handle || nested.m_Handle.done(); }
  coro::coroutine_handle<> await_suspend(Handle self) noexcept {
    self.promise().child = nested.m_Handle;
    self.promise().wait = RoutineWait::None;
    nested.m_Handle.promise().parent = self;
    return nested.m_Handle;
  }
  void await_resume() noexcept {}
};

inline Routine::promise_type::NestedAwaiter Routine::promise_type::await_transform(Routine nested) {
  return NestedAwaiter{std::move(nested)};
}

}  // namespace kolva
