#pragma once
// Launches levels from the game configuration's level list (repeating after its end).
#include <string>

class GameController {
 public:
  static void LoadAndLaunchMyLevel();
  static void LaunchLevel(int levelIndex);
  static void LoadLevel(const std::string& sceneName);
};
