/*
 * Runs coroutines in steps, each wait noting in the promise what it waits for. Start runs the
 * first step, then RunDue and RunEndOfFrame compare those notes with the time and frame they are
 * given and resume what is due. Stopping, finishing or losing the owner only marks an entry;
 * Compact destroys the marked ones once _depth is back at 0, so that a step can stop its own
 * routine while it runs.
 */
#include "platform/routine.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/routine_scheduler.h"
#include "platform/scene_object.h"
#include "platform/time.h"

// At game time 2.0 in frame 100, a wait of 0.5 sets until to 2.5, and RunDue ends it in the first
// pass after frame 100 that has reached 2.5. With 0 seconds it still waits for a later frame.
std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
  wait = RoutineWait::GameTime;
  until = clock->gameTime + w.seconds;
  frame = clock->frameCount;
  return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitRealtime w) {
  wait = RoutineWait::RealTime;
  until = clock->realTime + w.seconds;
  frame = clock->frameCount;
  return {};
}
std::suspend_always Routine::promise_type::await_transform(NextFrame) {
  wait = RoutineWait::NextFrame;
  frame = clock->frameCount;
  return {};
}
std::suspend_always Routine::promise_type::await_transform(EndOfFrame) {
  wait = RoutineWait::EndOfFrame;
  frame = clock->frameCount;
  return {};
}

RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineHandle RoutineScheduler::Start(ObjectId owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  const std::uint32_t id = _nextId++;
  // Id 0 means no routine, so the counter skips it when it wraps.
  if (_nextId == 0) _nextId = 1;
  // Must come before the first resume, since await_transform reads the clock.
  h.promise().clock = &_clock;
  _entries.push_back({h, owner, id, false});
  // The first step runs inside the call that started it.
  ++_depth;
  Resume(_entries.back());
  --_depth;
  Compact();
  return {id};
}

void RoutineScheduler::Resume(Entry& e) {
  Routine::Handle h = e.h;
  h.resume();
  // `e` may have moved if the step started new routines; find it again by id.
  if (h.done())
    for (Entry& x : _entries)
      if (x.h == h) x.stopped = true;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (!handle) return;
  for (Entry& e : _entries)
    if (e.id == handle.id) e.stopped = true;
  Compact();
}

void RoutineScheduler::StopAllOf(ObjectId owner) {
  for (Entry& e : _entries)
    if (e.owner == owner) e.stopped = true;
  Compact();
}

void RoutineScheduler::RunDue(double gameTime, double realTime, std::uint64_t frame, bool paused) {
  ++_depth;
  const std::size_t count = _entries.size();  // routines started during the pass wait for the next one
  for (std::size_t i = 0; i < count; ++i) {
    Entry& e = _entries[i];
    if (e.stopped) continue;
    Object* owner = Object::Find(e.owner);
    if (!owner) {
      e.stopped = true;
      continue;
    }
    if (paused && !owner->GetEngine().Processes(*static_cast<Component*>(owner))) continue;
    const auto& p = e.h.promise();
    bool due = false;
    switch (p.wait) {
      case RoutineWait::GameTime: due = frame > p.frame && gameTime >= p.until; break;
      case RoutineWait::RealTime: due = frame > p.frame && realTime >= p.until; break;
      case RoutineWait::NextFrame: due = frame > p.frame; break;
      // End-of-frame waits are left to RunEndOfFrame.
      default: break;
    }
    if (due) Resume(_entries[i]);
  }
  --_depth;
  Compact();
}

void RoutineScheduler::RunEndOfFrame(std::uint64_t frame) {
  ++_depth;
  const std::size_t count = _entries.size();
  for (std::size_t i = 0; i < count; ++i) {
    Entry& e = _entries[i];
    // A wait begun in this same frame may end here, unlike in RunDue. One begun again by the
    // resumed step is left for the next pass, as each index is visited once.
    if (e.stopped || e.h.promise().wait != RoutineWait::EndOfFrame || e.h.promise().frame > frame) continue;
    if (!Object::Find(e.owner)) {
      e.stopped = true;
      continue;
    }
    Resume(_entries[i]);
  }
  --_depth;
  Compact();
}

void RoutineScheduler::Compact() {
  if (_depth > 0) return;
  // Survivors keep their order, so routines go on resuming in the order they were started.
  auto it = std::remove_if(_entries.begin(), _entries.end(), [](Entry& e) {
    if (e.stopped) e.h.destroy();
    return e.stopped;
  });
  _entries.erase(it, _entries.end());
}

void RoutineScheduler::Clear() {
  for (Entry& e : _entries) e.h.destroy();
  _entries.clear();
}
