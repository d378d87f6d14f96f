/*
 * Turns a level index into a scene load with the level's weather around it. LaunchLevel sets the
 * weather identifier, LoadLevel asks for the scene and clears the entities, and the colours follow
 * one frame later. CreateNewPlayer raises OnLevelStarted only when the player template was found.
 */
#include "core/game_controller.h"

#include "core/config.h"
#include "core/events.h"
#include "core/timers.h"
#include "platform/content/resources.h"
#include "platform/content/scene_manager.h"
#include "platform/instantiate.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "simulation/entity_manager.h"

void GameController::LoadAndLaunchMyLevel() { LaunchLevel(0); }

void GameController::LaunchLevel(int levelIndex) {
  GameConfig* config = GameConfig::GetGameConfig();
  if (!config) return;
  const auto& scenes = config->Levels().Scenes;
  const int n = static_cast<int>(scenes.size());
  if (n == 0) {
    Log::Error("GameConfig has no levels to launch");
    return;
  }
  // Wraps the index into 0..n-1, negatives included: with n = 5, 7 gives 2 and -1 gives (-1 + 5) %
  // 5 = 4.
  const int i = ((levelIndex % n) + n) % n;
  const GameConfig::LevelInfo& info = scenes[static_cast<std::size_t>(i)];
  // Must precede the load, because the new scene's WeatherObjects compare themselves with this
  // identifier in Start.
  if (info.Weather) info.Weather->ApplyPreLoad();
  Log::Info("**==>> Load level " + info.Scene + " index= " + std::to_string(i) + " info " + info.Scene);
  LoadLevel(info.Scene);
  WeatherConfig* weather = info.Weather;
  Coroutines::WaitOneFrame([weather] {
    if (weather) weather->Apply();
  });
}

void GameController::LoadLevel(const std::string& sceneName) {
  GlobalEvents::OnChangeSplashState.Raise(true);
  Engine::Current().GetSceneManager().LoadScene(sceneName);
  EntityManager::CleanUp();
}

void GameController::CreateNewPlayer() {
  SceneObject* player = Engine::Current().GetResources().LoadTemplate("Player");
  if (!player) return;
  Instantiate(*player);
  GlobalEvents::OnLevelStarted.Raise();
}
