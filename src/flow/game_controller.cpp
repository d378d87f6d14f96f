#include "flow/game_controller.h"

#include "flow/config.h"
#include "core/constants.h"
#include "core/events.h"
#include "progression/game_data_manager.h"
#include "core/timers.h"
#include "core/vibration.h"
#include "platform/content/resources.h"
#include "platform/content/scene_manager.h"
#include "platform/device/application.h"
#include "platform/device/device.h"
#include "platform/engine.h"
#include "platform/instantiate.h"
#include "platform/log.h"
#include "platform/storage/player_prefs.h"
#include "progression/game_progress.h"
#include "simulation/entity_manager.h"

namespace {
constexpr float VOLUME_ON = 0;
constexpr float VOLUME_OFF = -80;

// The weather colours the new level's camera, lights and fog on the frame after the scene has been
// swapped in. A load asked for between frames (or after this frame's swap) happens at the end of the
// next frame, so the wait goes on until the swap has been made: never on the old level's camera.
void ApplyWeatherAfterLoad(Engine& engine, Handle<WeatherConfig> weather, int loadsBefore) {
  Coroutines::WaitOneFrame(engine, [&engine, weather, loadsBefore] {
    if (engine.GetSceneManager().LoadCount() == loadsBefore) return ApplyWeatherAfterLoad(engine, weather, loadsBefore);
    if (WeatherConfig* w = weather.Get()) w->Apply();
  });
}
}  // namespace

void GameController::LoadAndLaunchMyLevel(Engine& engine) { LaunchLevel(engine, GameProgress::Profile(engine)->LevelIndex); }

void GameController::NextLevel(Engine& engine) {
  GameProgress::Profile(engine)->NextLevel();
  LoadAndLaunchMyLevel(engine);
}

void GameController::RestartLevel(Engine& engine) { LoadAndLaunchMyLevel(engine); }

void GameController::LaunchLevel(Engine& engine, int levelIndex) {
  GameConfig* config = GameConfig::GetGameConfig(engine);
  if (!config) return;
  const auto& scenes = config->Levels().Scenes;
  const int n = static_cast<int>(scenes.size());
  if (n == 0) {
    Log::Error("GameConfig has no levels to launch");
    return;
  }
  // A level that cannot be loaded is skipped for the next one in the list, never waited for.
  const int first = ((levelIndex % n) + n) % n;
  for (int k = 0; k < n; ++k) {
    const int i = (first + k) % n;
    const GameConfig::LevelInfo& info = scenes[static_cast<std::size_t>(i)];
    Log::Info("**==>> Load level " + info.Scene + " index= " + std::to_string(i) + " info " + info.Scene);
    // The weather identifier is set before the load is asked for, so that the load's listeners and
    // the new scene's objects see the new one; a refused level puts the old one back.
    std::string& weather = GlobalEvents::Of(engine).WeatherUniqueId;
    const std::string previousWeather = weather;
    if (info.Weather) info.Weather->ApplyPreLoad();
    const int loadsBefore = engine.GetSceneManager().LoadCount();
    if (LoadLevel(engine, info.Scene)) {
      ApplyWeatherAfterLoad(engine, Handle<WeatherConfig>(info.Weather), loadsBefore);
      return;
    }
    weather = previousWeather;
    Log::Error("Level " + std::to_string(i + 1) + " (" + info.Scene + ") cannot be loaded" +
               (k + 1 < n ? "; the next level of the list is launched instead" : ""));
  }
  Log::Error("No level of the list can be loaded: the game cannot go on");
  Application::Quit(engine);
}

bool GameController::LoadLevel(Engine& engine, const std::string& sceneName) {
  if (!engine.GetSceneManager().LoadScene(sceneName)) return false;
  GlobalEvents::Of(engine).OnChangeSplashState.Raise(true);
  EntityManager::CleanUp(engine);
  return true;
}

void GameController::SetVolume(AudioMixer* mixer, bool isOn) {
  if (mixer) mixer->SetFloat("volume", isOn ? VOLUME_ON : VOLUME_OFF);
}

void GameController::SetMusic(Engine& engine, bool isOn) {
  SetVolume(GameDataManager::Instance(engine)->MusicMixer, isOn);
  PlayerPrefs::SetInt(engine, Constants::MUSIC_ON, isOn ? 1 : 0);
}

void GameController::SetSounds(Engine& engine, bool isOn) {
  SetVolume(GameDataManager::Instance(engine)->SoundsMixer, isOn);
  PlayerPrefs::SetInt(engine, Constants::SOUNDS_ON, isOn ? 1 : 0);
}

void GameController::SetVibrate(Engine& engine, bool isOn) {
  Vibration::SetEnabled(engine, isOn);
  PlayerPrefs::SetInt(engine, Constants::CAN_VIBRATE, isOn ? 1 : 0);
}

void GameController::LoadSettings(Engine& engine) {
  Vibration::SetEnabled(engine, PlayerPrefs::GetInt(engine, Constants::CAN_VIBRATE, 1) == 1);
  GameDataManager* data = GameDataManager::Instance(engine);
  SetVolume(data->SoundsMixer, GetSounds(engine));
  SetVolume(data->MusicMixer, GetMusic(engine));
}

bool GameController::GetMusic(Engine& engine) { return PlayerPrefs::GetInt(engine, Constants::MUSIC_ON, 1) == 1; }

bool GameController::GetSounds(Engine& engine) { return PlayerPrefs::GetInt(engine, Constants::SOUNDS_ON, 1) == 1; }

bool GameController::CanVibrate(Engine& engine) { return Vibration::Enabled(engine); }

void GameController::Vibrate(Engine& engine) { Vibration::Vibrate(engine); }
