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
void ApplyWeatherAfterLoad(Handle<WeatherConfig> weather, int loadsBefore) {
  Coroutines::WaitOneFrame([weather, loadsBefore] {
    if (Engine::Current().GetSceneManager().LoadCount() == loadsBefore) return ApplyWeatherAfterLoad(weather, loadsBefore);
    if (WeatherConfig* w = weather.Get()) w->Apply();
  });
}
}  // namespace

void GameController::LoadAndLaunchMyLevel() { LaunchLevel(GameProgress::Profile()->LevelIndex); }

void GameController::NextLevel() {
  GameProgress::Profile()->NextLevel();
  LoadAndLaunchMyLevel();
}

void GameController::RestartLevel() { LoadAndLaunchMyLevel(); }

void GameController::LaunchLevel(int levelIndex) {
  GameConfig* config = GameConfig::GetGameConfig();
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
    const std::string previousWeather = GlobalEvents::WeatherUniqueId;
    if (info.Weather) info.Weather->ApplyPreLoad();
    const int loadsBefore = Engine::Current().GetSceneManager().LoadCount();
    if (LoadLevel(info.Scene)) {
      ApplyWeatherAfterLoad(Handle<WeatherConfig>(info.Weather), loadsBefore);
      return;
    }
    GlobalEvents::WeatherUniqueId = previousWeather;
    Log::Error("Level " + std::to_string(i + 1) + " (" + info.Scene + ") cannot be loaded" +
               (k + 1 < n ? "; the next level of the list is launched instead" : ""));
  }
  Log::Error("No level of the list can be loaded: the game cannot go on");
  Application::Quit();
}

bool GameController::LoadLevel(const std::string& sceneName) {
  if (!Engine::Current().GetSceneManager().LoadScene(sceneName)) return false;
  GlobalEvents::OnChangeSplashState.Raise(true);
  EntityManager::CleanUp();
  return true;
}

void GameController::SetVolume(AudioMixer* mixer, bool isOn) {
  if (mixer) mixer->SetFloat("volume", isOn ? VOLUME_ON : VOLUME_OFF);
}

void GameController::SetMusic(bool isOn) {
  SetVolume(GameDataManager::Instance()->MusicMixer, isOn);
  PlayerPrefs::SetInt(Constants::MUSIC_ON, isOn ? 1 : 0);
}

void GameController::SetSounds(bool isOn) {
  SetVolume(GameDataManager::Instance()->SoundsMixer, isOn);
  PlayerPrefs::SetInt(Constants::SOUNDS_ON, isOn ? 1 : 0);
}

void GameController::SetVibrate(bool isOn) {
  Vibration::SetEnabled(isOn);
  PlayerPrefs::SetInt(Constants::CAN_VIBRATE, isOn ? 1 : 0);
}

void GameController::LoadSettings() {
  Vibration::SetEnabled(PlayerPrefs::GetInt(Constants::CAN_VIBRATE, 1) == 1);
  GameDataManager* data = GameDataManager::Instance();
  SetVolume(data->SoundsMixer, GetSounds());
  SetVolume(data->MusicMixer, GetMusic());
}

bool GameController::GetMusic() { return PlayerPrefs::GetInt(Constants::MUSIC_ON, 1) == 1; }

bool GameController::GetSounds() { return PlayerPrefs::GetInt(Constants::SOUNDS_ON, 1) == 1; }

bool GameController::CanVibrate() { return Vibration::Enabled(); }

void GameController::Vibrate() { Vibration::Vibrate(); }
