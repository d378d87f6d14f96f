#pragma once
// Replaces the current scene by a level scene at the end of the frame. Objects marked to survive
// scene loads stay. The scene is read and checked when the load is asked for: a scene whose file
// has problems is refused there (the problems are logged) and the current scene stays.
#include <memory>
#include <string>

class Engine;
struct SceneFileData;

class SceneManager {
 public:
  explicit SceneManager(Engine& engine);
  ~SceneManager();

  // Asks for the load, which happens at the end of the current frame; false when the scene is refused.
  bool LoadScene(const std::string& scenePath);
  const std::string& ActiveScenePath() const { return _active; }
  // Number of completed loads.
  int LoadCount() const { return _loads; }
  // Called by the engine at the end of the frame.
  void ApplyPendingLoad();

 private:
  Engine& _engine;
  std::unique_ptr<SceneFileData> _pending;
  std::string _active;
  int _loads = 0;
};
