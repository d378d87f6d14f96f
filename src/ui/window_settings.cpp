/*
 * Links the switches to the settings kept by GameController. Awake attaches the handlers and
 * copies the stored values into the toggles; later changes go straight back through the handlers,
 * so the window holds no copy of its own.
 */
#include "ui/window_settings.h"

#include "core/constants.h"
#include "flow/game_controller.h"
#include "platform/device/device.h"

RS_REGISTER(WindowSettings)

void WindowSettings::Awake() {
  // The handlers are static and use no window state, so they need no handle to this window.
  if (Toggle* t = _musicToggle.Get()) t->AddValueChangedAction(&WindowSettings::OnMusicChanged);
  if (Toggle* t = _soundsToggle.Get()) t->AddValueChangedAction(&WindowSettings::OnSoundChanged);
  if (Toggle* t = _hapticToggle.Get()) t->AddValueChangedAction(&WindowSettings::OnHapticChanged);
  if (Button* b = _privacyButton.Get()) b->AddClickAction(&WindowSettings::OnPrivacyClicked);
  // Called only here: the toggles take the stored values once, not at each show.
  LoadDefaultState();
}

void WindowSettings::LoadDefaultState() {
  if (Toggle* t = _musicToggle.Get()) t->SetIsOn(GameController::GetMusic());
  if (Toggle* t = _soundsToggle.Get()) t->SetIsOn(GameController::GetSounds());
  if (Toggle* t = _hapticToggle.Get()) t->SetIsOn(GameController::CanVibrate());
}

void WindowSettings::OnMusicChanged(bool isOn) { GameController::SetMusic(isOn); }
void WindowSettings::OnSoundChanged(bool isOn) { GameController::SetSounds(isOn); }
void WindowSettings::OnHapticChanged(bool isOn) { GameController::SetVibrate(isOn); }

// Only http and https addresses are opened, by an argument vector and never a shell; a refused
// address is logged and nothing runs.
void WindowSettings::OnPrivacyClicked() { Device::OpenURL(Constants::PRIVACY_POLICY()); }
