#include "flow/game_controller.h"

#include "flow/config.h"
#include "core/constants.h"
#include "core/events.h"
#include "progression/game_data_manager.h"
#include "core/timers.h"
#include "core/vibration.h"
#include "platform/content/resources.h"
#include "platform/content/scene_manager.h"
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
  const int i = ((levelIndex % n) + n) % n;
  const GameConfig::LevelInfo& info = scenes[static_cast<std::size_t>(i)];
  Log::Info("**==>> Load level " + info.Scene + " index= " + std::to_string(i) + " info " + info.Scene);
  // A refused scene leaves the running level as it was: its weather, its characters.
  if (!LoadLevel(info.Scene)) return;
  // The new scene's objects are made at the end of this frame and start in the next one, so they
  // see the new weather identifier.
  if (info.Weather) info.Weather->ApplyPreLoad();
  Handle<WeatherConfig> weather(info.Weather);
  Coroutines::WaitOneFrame([weather] {
    if (WeatherConfig* w = weather.Get()) w->Apply();
  });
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
