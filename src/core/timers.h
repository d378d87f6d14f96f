#pragma once
// The game's deferred work: delayed, next-frame, periodic and per-frame callbacks in game time,
// all run by one long-lived runner component that survives level loads. Game time stands still
// while the game is paused; the real-time forms keep going, for the tweens of the user interface.
#include <functional>

#include "platform/component.h"

using CoroutineHandle = RoutineHandle;

class Coroutines : public Component {
  RS_REFLECT(Coroutines, Component)

 public:
  using Callback = std::function<void()>;
  using Progress = std::function<void(float)>;

  // The runner; created (on a new object "Coroutines" that survives level loads) when there is none.
  static Coroutines* Script();
  static Coroutines* Instance() { return Script(); }

  // Calls back after `delay` seconds; at once (returning no handle) when delay <= 0.00001.
  static CoroutineHandle Wait(float delay, Callback callback);
  // Calls back in the next frame.
  static CoroutineHandle WaitOneFrame(Callback callback);
  // Calls back round(duration / period) times (half to even), one period apart, the first one period
  // after the start; nothing (no handle) when duration < period / 2.
  static CoroutineHandle Periodic(float period, float duration, Callback callback);
  // Calls back every period, until stopped.
  static CoroutineHandle Periodic(float period, Callback callback);
  // Calls perFrame(elapsed / duration) now with 0 and then once a frame until the elapsed time
  // reaches duration (the last value is usually a little above 1), then done.
  static CoroutineHandle EveryFrame(float duration, Progress perFrame, Callback done);
  // The same two in real time: they run under a zero time scale and while the game is paused.
  static CoroutineHandle WaitRealtime(float delay, Callback callback);
  static CoroutineHandle EveryFrameRealtime(float duration, Progress perFrame, Callback done);
  // Stops a routine; none of its callbacks runs afterwards. Finished or empty handles are fine.
  static void StopCoroutineRemotely(CoroutineHandle handle);

 private:
  static inline Handle<Coroutines> _script;
};
