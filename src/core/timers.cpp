/*
 * Runs callbacks later by moving them into small coroutines that wait and then call. The static
 * methods choose the routine and start it on the one runner that Script finds or creates. The
 * handle they return lets StopCoroutineRemotely end the routine early.
 */
#include "core/timers.h"

#include <cmath>

#include "platform/scene_object.h"
#include "platform/time.h"

RS_REGISTER(Coroutines)

namespace {
// The callback is taken by value because the coroutine outlives the call that started it; a
// reference would dangle after the wait.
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

Routine EndlessRoutine(float period, Coroutines::Callback callback) {
  for (;;) {
    co_await WaitSeconds{period};
    if (callback) callback();
  }
}

// With duration 1 and frames of 0.4, perFrame gets 0, 0.4, 0.8 and 1.2, and done follows in that
// last frame. A duration of zero or less skips the loop, so nothing is divided by it and done
// comes right after perFrame(0).
Routine EveryFrameRoutine(float duration, Coroutines::Progress perFrame, Coroutines::Callback done, bool realtime) {
  float t = 0;
  if (perFrame) perFrame(0);
  while (t < duration) {
    co_await NextFrame{};
    t += realtime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    if (perFrame) perFrame(t / duration);
  }
  if (done) done();
}
}  // namespace

Coroutines* Coroutines::Script() {
  if (Coroutines* s = _script.Get()) return s;
  SceneObject* o = SceneObject::Create("Coroutines");
  o->DontDestroyOnLoad();
  // Runs through the pause: game-time waits wait on their own, real-time ones go on.
  o->SetProcessMode(ProcessMode::Always);
  Coroutines* s = o->AddComponent<Coroutines>();
  _script = s;
  return s;
}

CoroutineHandle Coroutines::Wait(float delay, Callback callback) {
  // The callback runs inside this call, so its effects are there before the caller gets the empty
  // handle.
  if (delay <= 0.00001f) {
    if (callback) callback();
    return {};
  }
  return Script()->StartRoutine(DelayRoutine(delay, std::move(callback)));
}

CoroutineHandle Coroutines::WaitOneFrame(Callback callback) {
  return Script()->StartRoutine(NextFrameRoutine(std::move(callback)));
}

CoroutineHandle Coroutines::Periodic(float period, float duration, Callback callback) {
  if (duration < period * 0.5f) return {};
  // Ties go to the even count: 1.25 / 0.5 = 2.5 gives 2 calls, 1.75 / 0.5 = 3.5 gives 4. A
  // duration of exactly half a period gives 0: a routine starts but never calls back.
  const long count = std::lrint(static_cast<double>(duration) / static_cast<double>(period));
  return Script()->StartRoutine(CountedRoutine(period, count, std::move(callback)));
}

CoroutineHandle Coroutines::Periodic(float period, Callback callback) {
  return Script()->StartRoutine(EndlessRoutine(period, std::move(callback)));
}

CoroutineHandle Coroutines::EveryFrame(float duration, Progress perFrame, Callback done) {
  return Script()->StartRoutine(EveryFrameRoutine(duration, std::move(perFrame), std::move(done), false));
}

CoroutineHandle Coroutines::WaitRealtime(float delay, Callback callback) {
  if (delay <= 0.00001f) {
    if (callback) callback();
    return {};
  }
  return Script()->StartRoutine(RealtimeDelayRoutine(delay, std::move(callback)));
}

CoroutineHandle Coroutines::EveryFrameRealtime(float duration, Progress perFrame, Callback done) {
  return Script()->StartRoutine(EveryFrameRoutine(duration, std::move(perFrame), std::move(done), true));
}

void Coroutines::StopCoroutineRemotely(CoroutineHandle handle) {
  // Reads the handle directly, since Script would create a runner just to stop nothing.
  if (Coroutines* s = _script.Get()) s->StopRoutine(handle);
}
