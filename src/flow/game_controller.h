#pragma once
// Launches the engine's levels from the game configuration's level list (repeating after its end)
// and keeps the player's three switches (music, sounds, vibration) in the engine's settings store.
#include <string>

class AudioMixer;
class Engine;

class GameController {
 public:
  static void LoadAndLaunchMyLevel(Engine& engine);
  // The next level (the profile's index advanced and saved), or the same one again.
  static void NextLevel(Engine& engine);
  static void RestartLevel(Engine& engine);
  static void LaunchLevel(Engine& engine, int levelIndex);
  // False when the scene is refused (its problems are logged); the current level then goes on.
  static bool LoadLevel(Engine& engine, const std::string& sceneName);

  // Each sets its mixer's "volume" (0 dB on, -80 dB off) or the vibration switch, and stores 1 or 0.
  static void SetMusic(Engine& engine, bool isOn);
  static void SetSounds(Engine& engine, bool isOn);
  static void SetVibrate(Engine& engine, bool isOn);
  // The vibration switch and both mixers from the store; a missing entry reads as on.
  static void LoadSettings(Engine& engine);
  static bool GetMusic(Engine& engine);
  static bool GetSounds(Engine& engine);
  static bool CanVibrate(Engine& engine);
  // Vibrates the device when the switch is on.
  static void Vibrate(Engine& engine);

 private:
  static void SetVolume(AudioMixer* mixer, bool isOn);
};
