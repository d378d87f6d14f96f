#pragma once
// What the game folders read from the game configuration. The configuration is wired above them
// (flow/); its asset implements this interface and is found by its content name, so nothing here
// depends on the folder that defines it.
#include <string>

class Engine;
class SceneObject;

class GameSettings {
 public:
  static constexpr const char* ASSET_NAME = "GameConfig";
  // The engine's configuration asset through this interface; nullptr when the content has none (logged).
  static const GameSettings* Get(Engine& engine);

  virtual ~GameSettings() = default;
  // The template whose copy holds the game's tuning data, or nullptr.
  virtual SceneObject* TuningTemplate() const = 0;
  // The ad-mediation service's application key.
  virtual const std::string& AdsApplicationKey() const = 0;
};
