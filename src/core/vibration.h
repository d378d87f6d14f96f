#pragma once
// The player's vibration switch and the one way the game vibrates the device. The switch is kept
// in the settings store by the player settings (GameController); every part that shakes the phone
// asks here.
class Vibration {
 public:
  static bool Enabled() { return _enabled; }
  static void SetEnabled(bool enabled) { _enabled = enabled; }
  // Vibrates the device when the switch is on.
  static void Vibrate();

 private:
  static inline bool _enabled = false;
};
