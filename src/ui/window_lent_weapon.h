#pragma once
// The window that offers a special weapon: every special weapon in a row of slots; after an
// advert a marker runs along the slots, slows down and stops on the one drawn, which the player
// then carries for a few won levels. The roulette waits for the advert to leave the screen, so that
// it is seen, and what it gives is saved at once.
#include <vector>

#include "platform/ui/button.h"
#include "ui/lent_weapon_roulette.h"
#include "ui/lent_weapon_slot.h"
#include "ui/window_base.h"

class WindowNewSpecialWeapon : public WindowBase {
  RS_REFLECT(WindowNewSpecialWeapon, WindowBase)

 public:
  static constexpr float MIN_SPEED = SpecialWeaponRoulette::MIN_SPEED;
  float _speedScale = 10;  // slots per frame at full speed
  float _timeScale = 1;    // seconds of the slow-down
  Handle<Button> _claimButton;
  std::vector<Handle<SpecialWeaponSlot>> _weaponSlots;
  Handle<Button> _cancel;
  Handle<SceneObject> _rewardEffect;

  const SpecialWeaponRoulette& Roulette() const { return _roulette; }

  void Awake() override;
  void OnShow(const WindowArgs& args) override;
  void Update() override;
  // Not while the advert's reward waits to be spun for, nor while the roulette runs.
  bool MayClose() const override { return !_spinDue && !_roulette._animated; }

  static void Reflect(TypeBuilder<WindowNewSpecialWeapon>& t) {
    t.Field("_speedScale", &WindowNewSpecialWeapon::_speedScale).Field("_timeScale", &WindowNewSpecialWeapon::_timeScale);
    t.Field("_claimButton", &WindowNewSpecialWeapon::_claimButton).Field("_weaponSlots", &WindowNewSpecialWeapon::_weaponSlots);
    t.Field("_cancel", &WindowNewSpecialWeapon::_cancel).Field("_rewardEffect", &WindowNewSpecialWeapon::_rewardEffect);
  }

 private:
  void ClaimWeapon();
  void StartRoulette();
  void CloseClicked();
  void SetWeaponSelected();
  void GiveDrawnWeapon();

  SpecialWeaponRoulette _roulette;
  bool _spinDue = false;  // the advert paid: the roulette starts once the advert is off the screen
};
