// The content check of the weathers: every weather set-up is used by a level of the list, and every
// weather-only object of those levels belongs to a weather that exists, so that no weather and no
// weather-only object is authored for nothing.
#include <set>

#include "core/weather.h"
#include "flow/config.h"
#include "flow/play_check.h"
#include "platform/content/resources.h"
#include "platform/quoted.h"

void PlayCheck::CheckWeathers(Resources& resources, std::vector<std::string>& problems) {
  if (!resources.Has("GameConfig", TypeOf<GameConfig>())) return;  // reported with the asset itself
  const GameConfig& config = *resources.LoadAsset<GameConfig>("GameConfig");
  std::set<const WeatherConfig*> used;
  std::set<std::string> scenes;
  for (const GameConfig::LevelInfo& level : config.Levels().Scenes) {
    if (level.Weather) used.insert(level.Weather);
    scenes.insert(level.Scene);
  }
  std::set<std::string> ids;
  for (const std::string& name : resources.AssetNames()) {
    if (!resources.Has(name, TypeOf<WeatherConfig>())) continue;
    const WeatherConfig* weather = resources.LoadAsset<WeatherConfig>(name);
    ids.insert(weather->UniqueId());
    if (!used.count(weather)) problems.push_back(resources.AssetFile(name) + ": the weather " + Quoted(name) + " is used by no level of GameConfig");
  }
  for (const std::string& scene : scenes) {
    Resources::SceneFile file = resources.LoadScene(scene);
    for (SceneObject* root : file.roots)
      for (const WeatherObject* object : root->GetComponentsInChildren<WeatherObject>(true))
        if (!ids.count(object->WeatherUniqueId()))
          problems.push_back(scene + ".json: " + object->GetSceneObject().Name() + ": WeatherObject._weatherUniqueId: \"" +
                             object->WeatherUniqueId() + "\" is the id of no weather");
  }
}
