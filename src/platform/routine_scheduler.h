#pragma once
// Runs the routines of every component; owned by the engine.
#include <vector>

#include "platform/object.h"
#include "platform/routine.h"
#include "platform/time.h"

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Clock& clock) : _clock(clock) {}
  ~RoutineScheduler();

  RoutineHandle Start(ObjectId owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAllOf(ObjectId owner);

  // Resumes routines whose game-time, real-time or next-frame wait is over (routine stage). While
  // the engine is paused, routines of objects that do not run always wait on.
  void RunDue(double gameTime, double realTime, std::uint64_t frame, bool paused = false);
  // Resumes routines waiting for the end of this frame.
  void RunEndOfFrame(std::uint64_t frame);
  void Clear();
  std::size_t Count() const { return _entries.size(); }

 private:
  struct Entry {
    Routine::Handle h;
    ObjectId owner;
    std::uint32_t id;
    bool stopped;
  };
  void Resume(Entry& e);
  void Compact();

  const Clock& _clock;
  std::vector<Entry> _entries;
  std::uint32_t _nextId = 1;
  int _depth = 0;  // > 0 while a pass runs; entries are only erased outside it
};
