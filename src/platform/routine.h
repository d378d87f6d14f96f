#pragma once
// Routines: C++20 coroutines run by the engine's frame loop on behalf of a component.
//
//   Routine Blink(Light* l) { for (;;) { l->SetEnabled(!l->Enabled()); co_await WaitSeconds{0.5f}; } }
//   component->StartRoutine(Blink(light));
//
// A wait in seconds counts game time (scaled by the global time scale); WaitRealtime counts real time.
// Waits end at the routine stage of a later frame (after the components' updates), EndOfFrame at
// the end of the current frame.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

#include "platform/block_pool.h"

struct Clock;

struct RoutineHandle {
  std::uint32_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

struct WaitSeconds {
  float seconds;
};
struct WaitRealtime {
  float seconds;
};
struct NextFrame {};
struct EndOfFrame {};

enum class RoutineWait { None, GameTime, RealTime, NextFrame, EndOfFrame };

class Routine {
 public:
  struct promise_type {
    RoutineWait wait = RoutineWait::None;
    double until = 0;
    std::uint64_t frame = 0;  // frame in which the wait began
    const Clock* clock = nullptr;  // of the engine that runs it, given when it is started

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
    // Routines start and end all through play: their frames come from the block pool.
    static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { BlockPool::Free(frame, size); }

    std::suspend_always await_transform(WaitSeconds w);
    std::suspend_always await_transform(WaitRealtime w);
    std::suspend_always await_transform(NextFrame);
    std::suspend_always await_transform(EndOfFrame);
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

  // Hands the coroutine over to the scheduler.
  Handle Release() { return std::exchange(_h, {}); }

 private:
  Handle _h;
};
