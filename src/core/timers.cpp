/*
 * Turns each request for deferred work into a coroutine that suspends, then calls back, and starts
 * it on the engine's runner component. The static methods pick a routine and move the callbacks
 * into its parameters, which live in the coroutine's frame. Script finds or makes the runner
 * through a handle kept in the engine's session, and the returned routine handle is what
 * StopCoroutineRemotely takes.
 */
#include "core/timers.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/scene_object.h"

namespace {
Routine DelayRoutine(float delay, Coroutines::Callback callback) {
  co_await WaitSeconds{delay};
  if (callback) callback();
}

Routine RealtimeDelayRoutine(float delay, Coroutines::Callback callback) {
  co_await WaitRealtime{delay};
  if (callback) callback();
}

Routine NextFrameRoutine(Coroutines::Callback callback) {
  co_await NextFrame{};
  if (callback) callback();
}

Routine CountedRoutine(float period, long count, Coroutines::Callback callback) {
  for (long calls = 0; calls < count; ++calls) {
    co_await WaitSeconds{period};
    if (callback) callback();
  }
}

// Has no exit of its own, so the caller needs the handle to end it.
Routine EndlessRoutine(float period, Coroutines::Callback callback) {
  for (;;) {
    co_await WaitSeconds{period};
    if (callback) callback();
  }
}

// With a duration of 0.1 and frames of 0.04, perFrame gets 0, 0.4, 0.8 and 1.2, then done runs. A
// duration of zero or less skips the loop, and with it the division. The clock is held by
// reference across frames, so it must outlive the routine.
Routine EveryFrameRoutine(const Clock& clock, float duration, Coroutines::Progress perFrame, Coroutines::Callback done,
                          bool realtime) {
  float t = 0;
  if (perFrame) perFrame(0);
  while (t < duration) {
    co_await NextFrame{};
    t += realtime ? clock.unscaledDeltaTime : clock.deltaTime;
    if (perFrame) perFrame(t / duration);
  }
  if (done) done();
}
}  // namespace

Coroutines* Coroutines::Script(Engine& engine) {
  // A null handle, as before the first request, leads to a new runner, stored here so that later
  // calls share it.
  Handle<Coroutines>& script = engine.Session<Handle<Coroutines>>();
  if (Coroutines* s = script.Get()) return s;
  SceneObject* o = SceneObject::Create(engine, "Coroutines");
  o->DontDestroyOnLoad();
  // Runs through the pause: game-time waits wait on their own, real-time ones go on.
  o->SetProcessMode(ProcessMode::Always);
  Coroutines* s = o->AddComponent<Coroutines>();
  script = s;
  return s;
}

CoroutineHandle Coroutines::Wait(Engine& engine, float delay, Callback callback) {
  // The callback runs inside this call, before the caller has any handle, and no runner is made
  // for it.
  if (delay <= 0.00001f) {
    if (callback) callback();
    return {};
  }
  return Script(engine)->StartRoutine(DelayRoutine(delay, std::move(callback)));
}

CoroutineHandle Coroutines::WaitOneFrame(Engine& engine, Callback callback) {
  return Script(engine)->StartRoutine(NextFrameRoutine(std::move(callback)));
}

CoroutineHandle Coroutines::Periodic(Engine& engine, float period, float duration, Callback callback) {
  if (duration < period * 0.5f) return {};
  // Halves go to the even count: with a period of 1, a duration of 2.5 gives 2 calls and 3.5 gives
  // 4. Exactly 0.5 passes the test above but rounds to 0, so that routine ends without calling
  // back.
  const long count = std::lrint(static_cast<double>(duration) / static_cast<double>(period));
  return Script(engine)->StartRoutine(CountedRoutine(period, count, std::move(callback)));
}

CoroutineHandle Coroutines::Periodic(Engine& engine, float period, Callback callback) {
  return Script(engine)->StartRoutine(EndlessRoutine(period, std::move(callback)));
}

CoroutineHandle Coroutines::EveryFrame(Engine& engine, float duration, Progress perFrame, Callback done) {
  return Script(engine)->StartRoutine(EveryFrameRoutine(engine.GetClock(), duration, std::move(perFrame), std::move(done), false));
}

CoroutineHandle Coroutines::WaitRealtime(Engine& engine, float delay, Callback callback) {
  if (delay <= 0.00001f) {
    if (callback) callback();
    return {};
  }
  return Script(engine)->StartRoutine(RealtimeDelayRoutine(delay, std::move(callback)));
}

CoroutineHandle Coroutines::EveryFrameRealtime(Engine& engine, float duration, Progress perFrame, Callback done) {
  return Script(engine)->StartRoutine(EveryFrameRoutine(engine.GetClock(), duration, std::move(perFrame), std::move(done), true));
}

void Coroutines::StopCoroutineRemotely(Engine& engine, CoroutineHandle handle) {
  // Reads the session's handle instead of calling Script, so that stopping does not create a
  // runner.
  if (Coroutines* s = engine.Session<Handle<Coroutines>>().Get()) s->StopRoutine(handle);
}
