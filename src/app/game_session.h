#pragma once
// One run of the game: the engine with its services, started from the start-up scene.
#include <filesystem>
#include <memory>

#include "app/options.h"

class Engine;

class GameSession {
 public:
  explicit GameSession(const Options& options);
  ~GameSession();

  // Loads the start-up scene; false (after logging why) when it cannot start.
  bool Start();
  Engine& GetEngine() { return *_engine; }
  // Where the settings store and the analytics outboxes live.
  std::filesystem::path DataDir() const;

  static constexpr const char* STARTUP_SCENE = "scenes/Startup";

 private:
  Options _options;
  std::unique_ptr<Engine> _engine;
};
