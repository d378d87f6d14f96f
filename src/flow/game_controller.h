#pragma once
// Launches levels from the game configuration's level list (repeating after its end) and keeps
// the player's three switches (music, sounds, vibration) in the settings store.
#include <string>

class AudioMixer;

class GameController {
 public:
  static void LoadAndLaunchMyLevel();
  // The next level (the profile's index advanced and saved), or the same one again.
  static void NextLevel();
  static void RestartLevel();
  static void LaunchLevel(int levelIndex);
  // False when the scene is refused (its problems are logged); the current level then goes on.
  static bool LoadLevel(const std::string& sceneName);

  // Each sets its mixer's "volume" (0 dB on, -80 dB off) or the vibration switch, and stores 1 or 0.
  static void SetMusic(bool isOn);
  static void SetSounds(bool isOn);
  static void SetVibrate(bool isOn);
  // The vibration switch and both mixers from the store; a missing entry reads as on.
  static void LoadSettings();
  static bool GetMusic();
  static bool GetSounds();
  static bool CanVibrate();
  // Vibrates the device when the switch is on.
  static void Vibrate();

 private:
  static void SetVolume(AudioMixer* mixer, bool isOn);
};
