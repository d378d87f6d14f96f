#pragma once
// The player's vibration switch and the one way the game vibrates the device. The switch is kept
// in the settings store by the player settings (GameController); every part that shakes the phone
// asks here. Each engine's game session has its own switch.
class Engine;

class Vibration {
 public:
  static bool Enabled(Engine& engine);
  static void SetEnabled(Engine& engine, bool enabled);
  // Vibrates the device when the switch is on.
  static void Vibrate(Engine& engine);
};
