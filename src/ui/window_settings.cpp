/*
 * Ties the switches to the player settings kept behind GameController. Awake connects the handlers
 * and then loads the stored values into the toggles; after that each change of a toggle goes
 * straight to its setter, with no separate save step.
 */
#include "ui/window_settings.h"

#include "core/constants.h"
#include "flow/game_controller.h"
#include "platform/device/device.h"
#include "ui/click_action.h"

void WindowSettings::Awake() {
  OnValueChanged(_musicToggle.Get(), this, &WindowSettings::OnMusicChanged);
  OnValueChanged(_soundsToggle.Get(), this, &WindowSettings::OnSoundChanged);
  OnValueChanged(_hapticToggle.Get(), this, &WindowSettings::OnHapticChanged);
  OnClick(_privacyButton.Get(), this, &WindowSettings::OnPrivacyClicked);
  LoadDefaultState();
}

// The handlers are already connected here. If SetIsOn calls one, it stores back the value just
// read, so loading changes no setting.
void WindowSettings::LoadDefaultState() {
  if (Toggle* t = _musicToggle.Get()) t->SetIsOn(GameController::GetMusic(GetEngine()));
  if (Toggle* t = _soundsToggle.Get()) t->SetIsOn(GameController::GetSounds(GetEngine()));
  if (Toggle* t = _hapticToggle.Get()) t->SetIsOn(GameController::CanVibrate(GetEngine()));
}

void WindowSettings::OnMusicChanged(bool isOn) { GameController::SetMusic(GetEngine(), isOn); }
void WindowSettings::OnSoundChanged(bool isOn) { GameController::SetSounds(GetEngine(), isOn); }
void WindowSettings::OnHapticChanged(bool isOn) { GameController::SetVibrate(GetEngine(), isOn); }

// Only http and https addresses are opened, by an argument vector and never a shell; a refused
// address is logged and nothing runs.
void WindowSettings::OnPrivacyClicked() { Device::OpenURL(Constants::PRIVACY_POLICY(GetEngine())); }
