#pragma once
// Launches levels from the game configuration's level list (repeating after its end).
#include <string>

class GameController {
 public:
  static void LoadAndLaunchMyLevel();
  static void LaunchLevel(int levelIndex);
  static void LoadLevel(const std::string& sceneName);
  // Clones the "Player" template into the level and announces the level start.
  static void CreateNewPlayer();
};
