#pragma once
// The game's deferred work: delayed, next-frame, periodic and per-frame callbacks in game time,
// all run by the engine's one long-lived runner component, which survives level loads. Game time stands still
// while the game is paused; the real-time forms keep going, for the tweens of the user interface.
#include <functional>

#include "platform/component.h"

using CoroutineHandle = RoutineHandle;

class Coroutines : public Component {
  RS_REFLECT(Coroutines, Component)

 public:
  using Callback = std::function<void()>;
  using Progress = std::function<void(float)>;

  // The engine's runner; created (on a new object "Coroutines" that survives level loads) when
  // there is none.
  static Coroutines* Script(Engine& engine);

  // Calls back after `delay` seconds; at once (returning no handle) when delay <= 0.00001.
  static CoroutineHandle Wait(Engine& engine, float delay, Callback callback);
  // Calls back in the next frame.
  static CoroutineHandle WaitOneFrame(Engine& engine, Callback callback);
  // Calls back round(duration / period) times (half to even), one period apart, the first one period
  // after the start; nothing (no handle) when duration < period / 2.
  static CoroutineHandle Periodic(Engine& engine, float period, float duration, Callback callback);
  // Calls back every period, until stopped.
  static CoroutineHandle Periodic(Engine& engine, float period, Callback callback);
  // Calls perFrame(elapsed / duration) now with 0 and then once a frame until the elapsed time
  // reaches duration (the last value is usually a little above 1), then done.
  static CoroutineHandle EveryFrame(Engine& engine, float duration, Progress perFrame, Callback done);
  // The same two in real time: they run under a zero time scale and while the game is paused.
  static CoroutineHandle WaitRealtime(Engine& engine, float delay, Callback callback);
  static CoroutineHandle EveryFrameRealtime(Engine& engine, float duration, Progress perFrame, Callback done);
  // Stops a routine; none of its callbacks runs afterwards. Finished or empty handles are fine.
  static void StopCoroutineRemotely(Engine& engine, CoroutineHandle handle);
};
