#pragma once
// Replaces the current scene by a level scene at the end of the frame. Objects marked to survive
// scene loads stay. A scene whose file has problems is not loaded at all: the problems are logged
// and the current scene stays.
#include <optional>
#include <string>

class Engine;

class SceneManager {
 public:
  explicit SceneManager(Engine& engine) : _engine(engine) {}

  // Asks for the load; it happens at the end of the current frame.
  void LoadScene(std::string scenePath);
  const std::string& ActiveScenePath() const { return _active; }
  // Number of completed loads.
  int LoadCount() const { return _loads; }
  // Called by the engine at the end of the frame.
  void ApplyPendingLoad();

 private:
  Engine& _engine;
  std::optional<std::string> _pending;
  std::string _active;
  int _loads = 0;
};
