#pragma once
// The screen over a running level: before the battle the level number, the special weapon carried,
// the store, settings and coins buttons and a tap target floating over the point the player looks
// at; tapping the target starts the battle, and a kill bar takes the buttons' place.
#include "core/event.h"
#include "platform/scene_object.h"
#include "platform/ui/label.h"
#include "platform/ui/picture.h"
#include "ui/lent_weapon_slot.h"
#include "ui/my_button.h"
#include "ui/window_base.h"

class EnemyInfo;

class WindowMain : public WindowBase {
  RS_REFLECT(WindowMain, WindowBase)

 public:
  Handle<MyButton> _resetButton;
  Handle<MyButton> _targetButton;
  Handle<MyButton> _storeButton;
  Handle<Label> _currentLevel;
  Handle<Picture> _currentProgress;
  Handle<SceneObject> _currentProgressGO;
  Handle<SpecialWeaponSlot> _specialWeaponSlot;
  Handle<Label> _specialWeaponCounter;
  Handle<MyButton> _settingButton;
  Handle<MyButton> _cashButton;

  int KilledEnemies() const { return _killedEnemies; }
  int TotalEnemies() const { return _totalEnemies; }

  void Awake() override;
  void Update() override;

  void OnLevelStarted();
  void TotalEnemiesWereCalculated(int count);
  void EnemyWasKilled(EnemyInfo* character);
  void TargetClicked();
  void ResetClicked();
  void SetButtonsVisible(bool visible);
  void UpdateSpecialWeapon();

  static void Reflect(TypeBuilder<WindowMain>& t) {
    t.Field("_resetButton", &WindowMain::_resetButton).Field("_targetButton", &WindowMain::_targetButton);
    t.Field("_storeButton", &WindowMain::_storeButton).Field("_currentLevel", &WindowMain::_currentLevel);
    t.Field("_currentProgress", &WindowMain::_currentProgress).Field("_currentProgressGO", &WindowMain::_currentProgressGO);
    t.Field("_specialWeaponSlot", &WindowMain::_specialWeaponSlot);
    t.Field("_specialWeaponCounter", &WindowMain::_specialWeaponCounter);
    t.Field("_settingButton", &WindowMain::_settingButton).Field("_cashButton", &WindowMain::_cashButton);
  }

 private:
  int _killedEnemies = 0;
  int _totalEnemies = 0;
  Subscriptions _subscriptions;
};
