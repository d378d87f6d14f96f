#pragma once
// The window of a won level: the level line, the enemy count, the coins counted up from zero, the
// progress towards the next weapon won by playing, and Next or double coins after an advert. Its
// content appears step by step (the appearance sequence), one pass per show; while reward windows
// cover it, the sequence waits and goes on once it is visible again. Its waits are in real time:
// the game is paused under it.
#include <vector>

#include "platform/scene_object.h"
#include "ui/window_base.h"
#include "platform/ui/label.h"
#include "platform/ui/picture.h"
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
  float textProgressWaitTime = 0.02f;
  float waitTime = 0.3f;
  std::vector<Handle<SceneObject>> appearanceElements;
  Handle<SceneObject> imageChange;
  Handle<GameDataManager> gameDataManager;

  int GoldReceived() const { return _goldReceived; }
  bool SequenceRunning() const { return bool(_sequence); }

  void Awake() override;
  void OnDestroy() override;
  void OnShow(const WindowArgs& args) override;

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
    t.Field("imageChange", &WindowVictory::imageChange);
  }

 private:
  int _goldReceived = 0;
  bool weaponsProgressChangeIsOpen = false;
  bool goldChangeIsOpen = false;
  bool undiscoveryWeapons = true;
  RoutineHandle _sequence;
  friend Routine AppearanceSequence(Handle<WindowVictory> window, float n, int g);
};
