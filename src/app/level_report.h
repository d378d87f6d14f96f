#pragma once
// One line per level played in a headless run, for people and for the balance report:
//   [level] 3 scenes/Level3 won: 34.20 s, 5/6 enemies, 12 shots, +25 coins, Pistol
//   [level] 4 scenes/Level4 lost at W2, a friend died: 18.02 s, 3/9 enemies, 9 shots, +0 coins, Bow
// The time is game time with the game running (not paused on a window); the coins are those the
// level paid, read from the profile a few frames after its end, when the level-end handlers ran.
#include <string>

#include "core/event.h"
#include "platform/math.h"

class EnemyInfo;
struct RaycastHit;

class LevelReport {
 public:
  // Frames between a level's end and its line, so the level-end handlers have paid the coins.
  static constexpr int FRAMES_AFTER_END = 5;

  LevelReport();
  LevelReport(const LevelReport&) = delete;
  LevelReport& operator=(const LevelReport&) = delete;

  // Called after every frame.
  void AfterFrame();

 private:
  enum class Outcome { None, Playing, Won, Lost };
  void LevelStarted();
  void LevelFinished();
  void LevelFailed();
  void EnemyWasKilled(EnemyInfo* enemy);
  void Shot(Vector3 point, const RaycastHit& hit);
  void Print();

  Outcome _outcome = Outcome::None;
  int _level = 0;
  std::string _scene;
  std::string _weapon;
  double _time = 0;
  int _kills = 0;
  int _shots = 0;
  int _coinsAtStart = 0;
  int _framesSinceEnd = 0;
  bool _friendDied = false;
  std::string _lostAt;  // the way point the player stood at or walked to
  Subscriptions _subscriptions;
};
