#include "platform/content/scene_manager.h"

#include "platform/content/resources.h"
#include "platform/engine.h"
#include "platform/instantiate.h"
#include "platform/log.h"
#include "platform/scene_object.h"

void SceneManager::LoadScene(std::string scenePath) { _pending = std::move(scenePath); }

void SceneManager::ApplyPendingLoad() {
  if (!_pending) return;
  const std::string path = std::move(*_pending);
  _pending.reset();
  Resources::SceneFile file = _engine.GetResources().LoadScene(path);
  if (!file.Ok()) {
    Log::Error("scene " + path + " was not loaded:");
    for (const std::string& e : file.errors) Log::Error("  " + e);
    return;
  }
  for (SceneObject* root : _engine.Scene().Roots())
    if (root->IsAlive() && !root->SurvivesSceneLoad()) _engine.DestroyImmediate(root);
  CloneAllInto(_engine.Scene(), file.roots);
  _active = path;
  ++_loads;
}
