#pragma once
// The headless player of --autoplay: it acts only through the pointer, as a person would, tapping
// the head of the nearest living enemy no faster than the attack delay, with a small seeded aim
// error. After a level ends it goes on (next level after a win, the same one after a loss), prints
// one line per level and a summary, and quits after the asked number of levels.
#include <string>

class EnemyInfo;

class Bot {
 public:
  // The largest distance, in screen pixels along each axis, between the head and the tap.
  static constexpr float AIM_ERROR_PIXELS = 6;
  // Frames between a level's end and going on, so the level-end handlers have paid the coins.
  static constexpr int FRAMES_AFTER_END = 30;

  explicit Bot(int levels, float aimErrorPixels = AIM_ERROR_PIXELS);
  ~Bot();
  Bot(const Bot&) = delete;
  Bot& operator=(const Bot&) = delete;

  // Called after every frame.
  void AfterFrame();
  int LevelsWon() const { return _won; }
  bool Done() const { return _played >= _levels; }

  void LevelStarted();
  void LevelFinished();
  void LevelFailed();
  void EnemyWasKilled(EnemyInfo* enemy);

 private:
  enum class Outcome { Playing, Won, Lost };
  void Aim();
  void EndLevel();

  int _levels;
  float _aimError;
  int _played = 0;
  int _won = 0;
  int _totalKills = 0;
  int _levelNumber = 0;
  int _kills = 0;
  Outcome _outcome = Outcome::Playing;
  int _framesSinceEnd = 0;
  bool _tapTarget = false;  // a level started and waits for its start tap
  double _lastTap = -1e9;
};
