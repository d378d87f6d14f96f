#pragma once
// The settings window: music, sounds and vibration switches on the stored player settings, and the
// privacy policy opened in the system's browser.
#include "platform/ui/button.h"
#include "platform/ui/toggle.h"
#include "ui/window_base.h"

class WindowSettings : public WindowBase {
  RS_REFLECT(WindowSettings, WindowBase)

 public:
  Handle<Toggle> _musicToggle;
  Handle<Toggle> _soundsToggle;
  Handle<Toggle> _hapticToggle;
  Handle<Button> _privacyButton;

  void Awake() override;

  static void Reflect(TypeBuilder<WindowSettings>& t) {
    t.Field("_musicToggle", &WindowSettings::_musicToggle).Field("_soundsToggle", &WindowSettings::_soundsToggle);
    t.Field("_hapticToggle", &WindowSettings::_hapticToggle).Field("_privacyButton", &WindowSettings::_privacyButton);
  }

 private:
  void LoadDefaultState();
  void OnMusicChanged(bool isOn);
  void OnSoundChanged(bool isOn);
  void OnHapticChanged(bool isOn);
  void OnPrivacyClicked();
};
