#pragma once
// The headless player of --autoplay: it acts only through pointer taps at screen points, found from
// the widgets' rectangles, as a person would. On the main screen it taps the target; in battle it
// taps the head of the nearest living enemy no faster than the attack delay, with a seeded aim
// error; after a win it taps Next (double coins on every other level when an advert is there);
// after a loss it continues once after an advert when one is there, otherwise restarts once the
// restart button shows. It claims a new weapon and spins the special-weapon roulette when an advert
// is there; after a win it visits the store when it can pay a random unlock, buys it, watches the
// adverts the new weapon wants, equips the newest Available weapon and closes the store. It prints
// one line per level (with the weapon in hand) and a summary, and quits after the asked number of
// levels (having pressed Next after the last win, so the next run goes on from the following level).
#include <string>
#include <vector>

#include "core/event.h"

class EnemyInfo;
class MyButton;
class WindowBase;

class Bot {
 public:
  // The largest distance, in screen pixels along each axis, between the head and the tap.
  static constexpr float AIM_ERROR_PIXELS = 6;
  // Frames between two taps on windows, as a person's reaction.
  static constexpr int FRAMES_BETWEEN_PRESSES = 20;

  explicit Bot(int levels, float aimErrorPixels = AIM_ERROR_PIXELS);
  Bot(const Bot&) = delete;
  Bot& operator=(const Bot&) = delete;

  // Called after every frame.
  void AfterFrame();
  int LevelsWon() const { return _won; }
  bool Done() const { return _played >= _levels && _quitIn == 0; }

  void LevelStarted();
  void LevelFinished();
  void LevelFailed();
  void EnemyWasKilled(EnemyInfo* enemy);

 private:
  enum class Outcome { Playing, Won, Lost };
  void Aim();
  void OnWindows(WindowBase& top);
  // The reward, store and settings windows (bot_rewards.cpp).
  void OnRewardWindows(WindowBase& top);
  void InStore(class WindowStore& store);
  // Whether the store has something to do: a random unlock the coins pay, a newer weapon to hold.
  bool StoreIsWorthAVisit();
  // The weapon that became Available last.
  std::string NewestAvailable();
  bool Press(const class Button* button);
  void Report(const char* wayOn);

  int _levels;
  float _aimError;
  int _played = 0;
  int _won = 0;
  int _totalKills = 0;
  int _levelNumber = 0;
  int _kills = 0;
  Outcome _outcome = Outcome::Playing;
  bool _reported = true;     // the level's line is out
  bool _continued = false;   // this level was continued once already
  int _cooldown = 0;
  int _quitIn = -1;          // frames until quitting after the last level; -1: not yet
  bool _shop = false;        // visit the store on the next main screen
  const WindowBase* _shownTop = nullptr;  // the window on top, since _shownAt (real seconds)
  double _shownAt = 0;
  double _pressedAt = 0;     // the last press, in real seconds
  std::vector<std::string> _available;  // the weapons seen Available, in the order they became so
  int _storePresses = 0;     // presses in the store this visit
  double _lastTap = -1e9;
  Subscriptions _subscriptions;
};
