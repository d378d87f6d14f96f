#pragma once
// Headless play always ends. A run that can make no progress (no level ever starts, nothing
// happens at all while the game waits, a level that nothing ends) is stopped after a bounded time,
// saying why, instead of idling until somebody kills it. Progress is anything a player would see
// move on: game time passing, a level starting or a scene loading, another window on top, an
// advert playing.
#include <optional>
#include <string>

#include "core/event.h"

class Engine;

class StallWatch {
 public:
  struct Limits {
    double startSeconds = 30;   // real seconds from start-up to the first level's start
    double idleSeconds = 60;    // real seconds in which nothing at all moves on
    double levelSeconds = 600;  // game seconds one level may last
  };

  // `botPlays`: the bot taps for the player, so a stop says what it could not find.
  StallWatch(Engine& engine, bool botPlays) : StallWatch(engine, botPlays, Limits{}) {}
  StallWatch(Engine& engine, bool botPlays, Limits limits);
  StallWatch(const StallWatch&) = delete;
  StallWatch& operator=(const StallWatch&) = delete;

  // Called after every frame: why the run must stop, or nothing while it can go on.
  std::optional<std::string> AfterFrame();

 private:
  void LevelStarted();
  void LevelEnded();

  Engine& _engine;
  bool _botPlays;
  Limits _limits;
  bool _started = false;        // a level has started
  bool _levelRunning = false;   // the current level has neither been won nor lost
  double _levelStartedAt = 0;   // game time
  double _lastMoveAt = 0;       // real time of the last progress
  double _gameTime = -1;
  int _loads = -1;
  const void* _top = nullptr;   // the window on top
  Subscriptions _subscriptions;
};
