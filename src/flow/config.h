#pragma once
// The root configuration: the long-lived objects to create, the ad-mediation key and the level list.
#include <string>
#include <vector>

#include "core/game_settings.h"
#include "core/weather.h"
#include "platform/asset.h"
#include "platform/scene_object.h"
#include "services/analytics_controller.h"

class GameConfig : public Asset, public GameSettings {
  RS_REFLECT(GameConfig, Asset)

 public:
  struct LevelInfo {
    RS_RECORD(LevelInfo)
    std::string Scene;                // path of the level scene, e.g. "scenes/Level1"
    WeatherConfig* Weather = nullptr;  // optional
    static void Reflect(TypeBuilder<LevelInfo>& t) { t.Field("Scene", &LevelInfo::Scene).Field("Weather", &LevelInfo::Weather); }
  };
  struct LevelsSettings {
    RS_RECORD(LevelsSettings)
    std::vector<LevelInfo> Scenes;  // in play order
    static void Reflect(TypeBuilder<LevelsSettings>& t) { t.Field("Scenes", &LevelsSettings::Scenes); }
  };

  // The engine's configuration asset "GameConfig", loaded on first use.
  static GameConfig* GetGameConfig(Engine& engine);

  class AnalyticsController* AnalyticsController() const { return _analyticsController; }
  SceneObject* GUIManager() const { return _guiManager.Get(); }
  SceneObject* GameDataManager() const { return _gameDataManager.Get(); }
  const std::string& IronSourceAppKey() const { return _ironSourceAppKey; }
  const LevelsSettings& Levels() const { return _levelsSettings; }
  SceneObject* TuningTemplate() const override { return GameDataManager(); }
  const std::string& AdsApplicationKey() const override { return _ironSourceAppKey; }

  static void Reflect(TypeBuilder<GameConfig>& t) {
    t.Field("_analyticsController", &GameConfig::_analyticsController);
    t.Field("_guiManager", &GameConfig::_guiManager).Field("_gameDataManager", &GameConfig::_gameDataManager);
    t.Field("_ironSourceAppKey", &GameConfig::_ironSourceAppKey).Field("_levelsSettings", &GameConfig::_levelsSettings);
  }

 private:
  class AnalyticsController* _analyticsController = nullptr;
  Handle<SceneObject> _guiManager;
  Handle<SceneObject> _gameDataManager;
  std::string _ironSourceAppKey;
  LevelsSettings _levelsSettings;
};

// Settings of the build that are not game tuning: addresses and service keys. Values given in the
// environment (RAILSHOT_<FIELD>) win over the content's.
class BuildSettings : public Asset {
  RS_REFLECT(BuildSettings, Asset)

 public:
  // The engine's build settings: the content's (defaults when it has none), with the environment's values.
  static const BuildSettings& Get(Engine& engine);
  std::string PrivacyPolicy;

  static void Reflect(TypeBuilder<BuildSettings>& t) { t.Field("PrivacyPolicy", &BuildSettings::PrivacyPolicy); }
};
