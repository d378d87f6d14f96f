#pragma once
// One line per level played in a headless run, for people and for the balance report:
//   [level] 3 scenes/Level3 won: 34.20 s, 5/6 enemies, 12 shots, +25 coins, Pistol
//   [level] 5 scenes/Level5 won after a continue: 51.12 s, 11/11 enemies, 30 shots, +55 coins, Bow
//   [level] 4 scenes/Level4 lost at W2, a friend died: 18.02 s, 3/9 enemies, 9 shots, +0 coins, Bow
// The weapon is the one in hand when the level first ran. The time is game time with the game running (not paused on a window), over every attempt the
// level had until it was won or given up; the coins are those the level paid, read from the profile a
// few frames after its end, when the level-end handlers ran. A loss is final once the level is started
// again or the run ends (Finish); until then a continue after an advert may still turn it into a win.
#include <string>

#include "core/event.h"
#include "platform/math.h"

class Engine;
class EnemyInfo;
struct RaycastHit;

class LevelReport {
 public:
  // Frames between a level's end and its line, so the level-end handlers have paid the coins.
  static constexpr int FRAMES_AFTER_END = 5;

  // Reports the levels of `engine`'s game.
  explicit LevelReport(Engine& engine);
  LevelReport(const LevelReport&) = delete;
  LevelReport& operator=(const LevelReport&) = delete;

  // Called after every frame.
  void AfterFrame();
  // The run ends: a loss still waiting for a continue is final.
  void Finish();

  Engine& GetEngine() const { return _engine; }

 private:
  enum class Outcome { None, Playing, Won, Lost };
  void LevelStarted();
  void LevelFinished();
  void LevelFailed();
  void Resurrected();
  void EnemyWasKilled(EnemyInfo* enemy);
  void Shot(Vector3 point, const RaycastHit& hit);
  void Print();

  Engine& _engine;
  Outcome _outcome = Outcome::None;
  int _level = 0;
  std::string _scene;
  std::string _weapon;
  double _time = 0;
  int _kills = 0;
  int _shots = 0;
  int _continues = 0;
  int _coinsAtStart = 0;
  int _framesSinceEnd = 0;
  bool _friendDied = false;
  std::string _lostAt;  // the way point the player stood at or walked to
  Subscriptions _subscriptions;
};
