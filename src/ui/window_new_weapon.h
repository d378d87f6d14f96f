#pragma once
// The window that offers the weapon just won by level progress: the weapon turns on the preview
// camera, an advert claims it at once; the close control appears after a short wait.
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "ui/window_base.h"

class WeaponConfig;

class WindowNewWeapon : public WindowBase {
  RS_REFLECT(WindowNewWeapon, WindowBase)

 public:
  Handle<Button> _claimButton;
  Handle<Button> _nextButton;
  Handle<SceneObject> _closeButton;
  Handle<Label> _weaponName;  // the offered weapon's name, when the layout has a place for it
  Handle<Label> _weaponRole;  // and what it is good for

  const WeaponConfig* Offered() const { return _weaponConfig; }

  void Awake() override;
  void OnShow(const WindowArgs& args) override;
  // Not while the close control is held back.
  bool MayClose() const override;

  static void Reflect(TypeBuilder<WindowNewWeapon>& t) {
    t.Field("_claimButton", &WindowNewWeapon::_claimButton).Field("_nextButton", &WindowNewWeapon::_nextButton);
    t.Field("_closeButton", &WindowNewWeapon::_closeButton).Field("_weaponName", &WindowNewWeapon::_weaponName);
    t.Field("_weaponRole", &WindowNewWeapon::_weaponRole);
  }

 private:
  void ClaimWeapon();
  void NextClicked();
  Routine ShowCloseLater();

  WeaponConfig* _weaponConfig = nullptr;
  RoutineHandle _closeAppears;
};
