/*
 * Splits a scene change in two: LoadScene reads the file and holds the result in _pending, and
 * ApplyPendingLoad later unloads the old scene and clones the held prototypes into the live one.
 */
#include "platform/content/scene_manager.h"

#include "platform/content/resources.h"
#include "platform/engine.h"
#include "platform/instantiate.h"
#include "platform/log.h"
#include "platform/scene_object.h"

struct SceneFileData {
  std::string path;
  Resources::SceneFile file;
};

SceneManager::SceneManager(Engine& engine) : _engine(engine) {}
// Defined here because destroying _pending needs the complete SceneFileData, which the header only
// declares.
SceneManager::~SceneManager() = default;

bool SceneManager::LoadScene(const std::string& scenePath) {
  auto data = std::make_unique<SceneFileData>();
  data->path = scenePath;
  data->file = _engine.GetResources().LoadScene(scenePath);
  if (!data->file.Ok()) {
    Log::Error("scene " + scenePath + " was not loaded:");
    for (const std::string& e : data->file.errors) Log::Error("  " + e);
    return false;
  }
  // A second request before the end of the frame replaces the first.
  _pending = std::move(data);
  return true;
}

void SceneManager::ApplyPendingLoad() {
  if (!_pending) return;
  // Taken out of _pending first, so a load requested by a hook during the unload is kept for the
  // next call.
  const std::unique_ptr<SceneFileData> data = std::move(_pending);
  _engine.UnloadScene(true);
  CloneAllInto(_engine.Scene(), data->file.roots);
  _active = data->path;
  ++_loads;
}
