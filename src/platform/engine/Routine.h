#pragma once
// Timed routines as C++20 coroutines. A routine is started by a component
// (Component::StartRoutine) and resumed by the engine once per tick while its
// wait is due. It stops when its component is destroyed or its object is
// deactivated.
//
//   tz::Routine Blink() {
//     for (;;) { Toggle(); co_await tz::WaitSeconds(0.5f); }
//   }
#include <coroutine>
#include <exception>
#include <utility>

namespace tz {

enum class WaitKind : unsigned char { None, Seconds, RealSeconds, NextFrame };

class Routine {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double until = 0;        // game or real time at which to resume
    unsigned long long frame = 0;  // frame in which it suspended (NextFrame)
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : _h(h) {}
  Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (_h) _h.destroy();
      _h = std::exchange(o._h, {});
    }
    return *this;
  }
  ~Routine() {
    if (_h) _h.destroy();
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;

  // Hands the coroutine over (to the engine's scheduler).
  Handle Release() { return std::exchange(_h, {}); }

 private:
  Handle _h;
};

// Set by the engine before it resumes routines: the clocks that waits read.
// Written afresh before every resume, so nothing carries from one engine to the next.
struct RoutineClock {
  static double gameTime;
  static double realTime;
  static unsigned long long frame;
};

// co_await WaitSeconds(s): resume once s seconds of scaled game time have passed.
struct WaitSeconds {
  double seconds;
  explicit WaitSeconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = WaitKind::Seconds;
    h.promise().until = RoutineClock::gameTime + seconds;
  }
  void await_resume() const noexcept {}
};

// co_await WaitRealSeconds(s): the same in unscaled time (UI).
struct WaitRealSeconds {
  double seconds;
  explicit WaitRealSeconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = WaitKind::RealSeconds;
    h.promise().until = RoutineClock::realTime + seconds;
  }
  void await_resume() const noexcept {}
};

// co_await NextFrame(): resume in the next tick.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = WaitKind::NextFrame;
    h.promise().frame = RoutineClock::frame;
  }
  void await_resume() const noexcept {}
};

}  // namespace tz
