#pragma once
// The headless player of --autoplay: it acts only through pointer taps at screen points, found from
// the widgets' rectangles, as a person would. On the main screen it taps the target; in battle it
// taps the head of the nearest living enemy it has had in view for its reaction time, at the pace of
// its thumb and with its aim error (BotSkill), or the target of a hanging log an enemy is about to
// run under; after a win it taps Next (double coins on every other
// level when an advert is there); after a loss it continues once after an advert when one is there,
// otherwise restarts once the restart button shows. It claims a new weapon and spins the
// special-weapon roulette when an advert is there; after a win it visits the store when it can pay a
// random unlock, buys it, watches the adverts the new weapon wants, equips the newest Available weapon
// and closes the store. It prints one line per level, once the level is left (with the weapon it was
// played with and the coins it paid), and a summary, and quits after the asked number of levels (having
// pressed Next after the last win and waited for the advert that press started, so the next run goes on
// from the following level with everything the last one earned).
#include <string>
#include <vector>

#include "app/bot_skill.h"
#include "core/event.h"
#include "platform/math.h"
#include "platform/object.h"

class Engine;
class EnemyConverter;
class EnemyInfo;
class MyButton;
class WindowBase;

class Bot {
 public:
  // Real seconds between two taps on windows, as a person's reaction (and before quitting after
  // the last level is left, once no advert plays, so that what the press started takes effect).
  static constexpr double SECONDS_BETWEEN_PRESSES = 1.0 / 3;
  // Seconds a window may take to answer a press that starts an advert (the next advert loading, a
  // reward that did not come).
  static constexpr double ADVERT_PATIENCE = 6;
  // Longest wait for a tap handed to the page to come back as a touch.
  static constexpr double PAGE_TAP_PATIENCE = 2;

  // Where the bot's taps go: into the game's input at once, or out to the page: printed as
  // "[bot] tap X Y" (screen pixels from the bottom left) for the page's test to tap there with a
  // finger, so that the way from a touch to the game is the one a person's takes. The bot then waits
  // for the tap to arrive before it taps again.
  enum class Taps { Input, Page };

  // Plays in `engine`'s game.
  Bot(Engine& engine, int levels, BotSkill skill = BotSkill::Expert(), Taps taps = Taps::Input);
  Bot(const Bot&) = delete;
  Bot& operator=(const Bot&) = delete;

  // Called after every frame.
  void AfterFrame();
  int LevelsWon() const { return _won; }
  bool Done() const { return _played >= _levels && _quit; }

  void LevelStarted();
  void LevelFinished();
  void LevelFailed();
  void EnemyWasKilled(EnemyInfo* enemy);

  Engine& GetEngine() const { return _engine; }

 private:
  enum class Outcome { Playing, Won, Lost };
  // An enemy in view since a moment, in real seconds.
  struct Sighting {
    Handle<EnemyConverter> enemy;
    double since = 0;
  };
  void Aim();
  // A hanging log with an enemy about to pass under it: where its target is on the screen.
  bool TrapToSpring(const class Camera& camera, Vector3& screenPoint);
  // Brings the sightings up to date: enemies that came into view, those that left it or died.
  void Look();
  void OnWindows(WindowBase& top);
  // The reward, store and settings windows (bot_rewards.cpp).
  void OnRewardWindows(WindowBase& top);
  void InStore(class WindowStore& store);
  // Whether the store has something to do: a random unlock the coins pay, a newer weapon to hold.
  bool StoreIsWorthAVisit();
  // The weapon that became Available last.
  std::string NewestAvailable();
  bool Press(const class Button* button);
  void Tap(Vector2 at);
  // The level is left this way ("next", "restart"); its line follows when the next level starts, or
  // at the quit, so that the coins an advert pays after the press are counted.
  void Leave(const char* wayOn);
  void Report();
  void Quit();

  Engine& _engine;
  int _levels;
  BotSkill _skill;
  int _played = 0;
  int _won = 0;
  int _wonAfterContinue = 0;
  int _totalKills = 0;
  int _levelNumber = 0;
  int _kills = 0;
  std::string _weapon;       // the weapon in hand when the level first ran
  bool _underway = false;    // the level has run since its start
  int _coinsAtEnd = 0;       // the profile's coins when the level was won, before it paid
  Outcome _outcome = Outcome::Playing;
  std::string _leaving;      // how the level was left, while its line is due
  int _continues = 0;        // continues after an advert in this level
  Taps _taps;
  double _nextPressAt = 0;   // real seconds: no press on a window before
  double _quitAt = -1;       // real seconds: quit then (later while an advert plays); -1: not yet
  bool _quit = false;
  double _pageTapAt = -1;    // real seconds: a tap handed to the page that has not come back yet
  bool _shop = false;        // visit the store on the next main screen
  Handle<WindowBase> _shownTop;  // the window on top, since _shownAt (real seconds)
  double _shownAt = 0;
  double _pressedAt = 0;     // the last press, in real seconds
  std::vector<std::string> _available;  // the weapons seen Available, in the order they became so
  int _storePresses = 0;     // presses in the store this visit
  std::vector<Sighting> _sightings;
  std::vector<Handle<class SceneObjectBeh>> _trapsTried;  // the traps the bot shot at in this level
  double _nextTapAt = 0;     // real time before which the thumb is not ready again
  double _lastTap = -1e9;    // real time of the last tap in battle
  Subscriptions _subscriptions;
};
