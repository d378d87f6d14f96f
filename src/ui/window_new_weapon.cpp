/*
 * Presents one weapon taken from the window arguments and lets the player claim it by watching an
 * advert. OnShow resets the buttons, puts the weapon on the preview camera and starts a timed
 * routine that brings back the close control. MayClose reads that control's active state, so the
 * routine also decides when the window may be closed.
 */
#include "ui/window_new_weapon.h"

#include "core/constants.h"
#include "flow/game_controller.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "progression/game_progress.h"
#include "progression/profile.h"
#include "progression/weapon_config.h"
#include "services/ads_manager.h"
#include "ui/click_action.h"
#include "ui/gui_manager.h"
#include "weapons/hidden_camera_beh.h"

void WindowNewWeapon::Awake() {
  OnClick(_claimButton.Get(), this, &WindowNewWeapon::ClaimWeapon);
  OnClick(_nextButton.Get(), this, &WindowNewWeapon::NextClicked);
}

void WindowNewWeapon::OnShow(const WindowArgs& args) {
  WindowBase::OnShow(args);
  if (Button* claim = _claimButton.Get()) claim->GetSceneObject().SetActive(true);
  if (Button* next = _nextButton.Get()) next->GetSceneObject().SetActive(false);
  _weaponConfig = args.weapon;
  HiddenCameraBeh::SetWeapon(GetEngine(), _weaponConfig ? _weaponConfig->Name() : std::string());
  if (Label* name = _weaponName.Get()) name->text = _weaponConfig ? _weaponConfig->Name() : std::string();
  if (Label* role = _weaponRole.Get()) role->text = _weaponConfig ? _weaponConfig->Role() : std::string();
  if (SceneObject* close = _closeButton.Get()) close->SetActive(false);
  // A wait left over from an earlier show would bring the close control back too early, so it is
  // stopped before a new one starts.
  StopRoutine(_closeAppears);
  _closeAppears = StartRoutine(ShowCloseLater());
  Log::Warning("OnShow");
}

bool WindowNewWeapon::MayClose() const {
  const SceneObject* close = _closeButton.Get();
  // A layout without a close control may close at once, since nothing would ever appear to allow
  // it.
  return !close || close->ActiveSelf();
}

Routine WindowNewWeapon::ShowCloseLater() {
  // Real time: the wait goes on while the game stands still behind the window.
  co_await WaitRealtime{Constants::BUTTON_APPEAR_DELAY};
  if (SceneObject* close = _closeButton.Get()) close->SetActive(true);
}

void WindowNewWeapon::ClaimWeapon() {
  Handle<WindowNewWeapon> self(this);
  Engine& engine = GetEngine();
  AdsManager::WatchRewardedAd(engine, AdsManager::AdPlacement::NewWeapon, [&engine, self] {
    WindowNewWeapon* w = self.Get();
    // The callback may run after the window is gone, hence the handle; without a window or a
    // weapon nothing is unlocked or closed.
    if (!w || !w->_weaponConfig) return;
    GameProgress::Profile(engine)->FullUnlockNewWeapon(*w->_weaponConfig);
    GUIManager::Instance(engine)->CloseLastWindow();
  });
}

void WindowNewWeapon::NextClicked() { GameController::NextLevel(GetEngine()); }
