#pragma once
// The window of a won level: the level line, the enemy count, the coins counted up from zero (with
// coins flying into the counter), the progress towards the next weapon won by playing, and Next or
// double coins after an advert. Its content appears step by step (the appearance sequence), one pass
// per show, in about a second and a half of real time whatever the frame rate (the game is paused
// under it); a tap skips to its end. While reward windows cover it, the sequence waits and goes on
// once it is visible again.
#include <vector>

#include "platform/scene_object.h"
#include "ui/window_base.h"
#include "platform/ui/label.h"
#include "platform/ui/picture.h"
#include "ui/coin_flight.h"
#include "ui/my_button.h"
#include "progression/game_data_manager.h"


class WindowVictory : public WindowBase {
  RS_REFLECT(WindowVictory, WindowBase)

 public:
  Handle<MyButton> _nextButton;
  Handle<MyButton> _doubleButton;
  Handle<Label> _header;
  Handle<Label> _goldText;
  Handle<Label> _killsText;
  Handle<Picture> _weaponProgress;
  Handle<Label> textProgress;
  float textProgressWaitTime = 0.02f;  // real seconds per step of both counters
  float countSeconds = 0.5f;           // the longest either counter takes, in real seconds
  float waitTime = 0.3f;
  std::vector<Handle<SceneObject>> appearanceElements;
  Handle<SceneObject> imageChange;
  Handle<GameDataManager> gameDataManager;
  Handle<CoinFlight> _coinFlight;  // the coins flying into the coins counter, when the layout has them

  int GoldReceived() const { return _goldReceived; }
  bool SequenceRunning() const { return bool(_sequence); }
  bool Skipping() const { return _skip; }

  void Awake() override;
  void OnDestroy() override;
  void OnShow(const WindowArgs& args) override;
  void Update() override;
  // The rest of the sequence at once: every element shown, both counters at their ends.
  void Skip();

  void StartSequence();
  void SetNoActive();
  void SetSpriteForNextWeapon(int curLevel);
  void NextClicked();
  void DoubleCoinsClicked();

  static void Reflect(TypeBuilder<WindowVictory>& t) {
    t.Field("_nextButton", &WindowVictory::_nextButton).Field("_doubleButton", &WindowVictory::_doubleButton);
    t.Field("_header", &WindowVictory::_header).Field("_goldText", &WindowVictory::_goldText);
    t.Field("_killsText", &WindowVictory::_killsText).Field("_weaponProgress", &WindowVictory::_weaponProgress);
    t.Field("textProgress", &WindowVictory::textProgress).Field("textProgressWaitTime", &WindowVictory::textProgressWaitTime);
    t.Field("waitTime", &WindowVictory::waitTime).Field("appearanceElements", &WindowVictory::appearanceElements);
    t.Field("imageChange", &WindowVictory::imageChange).Field("countSeconds", &WindowVictory::countSeconds);
    t.Field("_coinFlight", &WindowVictory::_coinFlight);
  }

 private:
  int _goldReceived = 0;
  bool weaponsProgressChangeIsOpen = false;
  bool goldChangeIsOpen = false;
  bool undiscoveryWeapons = true;
  bool _skip = false;
  bool _pressed = false;  // a press began while the window showed
  RoutineHandle _sequence;
  friend Routine AppearanceSequence(Engine& engine, Handle<WindowVictory> window, float n, int g);
};
