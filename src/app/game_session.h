#pragma once
// One run of the game: the engine with its services, started from the start-up scene.
#include <filesystem>
#include <memory>

#include "app/options.h"
#include "flow/game_loader.h"

class Engine;

class GameSession {
 public:
  explicit GameSession(const Options& options);
  ~GameSession();

  // Checks the content and loads the start-up scene; false (after logging why) when the content has
  // a problem or the scene cannot be loaded.
  bool Start();
  Engine& GetEngine() { return *_engine; }
  // Where the settings store and the analytics outboxes live.
  std::filesystem::path DataDir() const;

  static constexpr const char* STARTUP_SCENE = GameLoader::STARTUP_SCENE;

 private:
  Options _options;
  std::unique_ptr<Engine> _engine;
};
