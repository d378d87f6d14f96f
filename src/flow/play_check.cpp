/*
 * Gathers the problems that would keep the content from being played into one list of messages.
 * CheckContent starts with the result of Resources::CheckAll, lets the helpers append what they
 * find about the start-up scene, the level list and the player template, and then drops repeated
 * messages. An empty list means that no check found a problem.
 */
#include "flow/play_check.h"

#include <set>

#include "flow/config.h"
#include "flow/game_loader.h"
#include "platform/content/resources.h"
#include "platform/quoted.h"
#include "platform/scene_object.h"
#include "simulation/level_check.h"
#include "simulation/player_converter.h"

namespace {
void CheckStartup(Resources& resources, std::vector<std::string>& problems) {
  const std::string file = std::string(GameLoader::STARTUP_SCENE) + ".json";
  if (!resources.SceneExists(GameLoader::STARTUP_SCENE)) {
    problems.push_back(file + ": the start-up scene is missing");
    return;
  }
  const Resources::SceneFile scene = resources.LoadScene(GameLoader::STARTUP_SCENE);
  if (!scene.Ok()) return;  // its own problems are listed with the file
  // One GameLoader below any of the roots is enough, so the first find ends the check.
  for (SceneObject* root : scene.roots)
    if (!root->GetComponentsInChildren<GameLoader>(true).empty()) return;
  problems.push_back(file + ": no object has a GameLoader: the splash would show and the game never start");
}

void CheckLevels(Resources& resources, std::vector<std::string>& problems) {
  // Tested before the load because the pointer from LoadAsset is used below without a null test.
  if (!resources.Has("GameConfig", TypeOf<GameConfig>())) {
    problems.push_back("assets/GameConfig.json: the game configuration cannot be loaded");
    return;
  }
  const GameConfig* config = resources.LoadAsset<GameConfig>("GameConfig");
  const auto& levels = config->Levels().Scenes;
  if (levels.empty()) problems.push_back("assets/GameConfig.json: _levelsSettings.Scenes: the level list is missing or empty");
  for (std::size_t i = 0; i < levels.size(); ++i) {
    // The index here counts from 0, as in the file's list, while the missing-start message below
    // counts levels from 1: Scenes[2] is level 3.
    const std::string where = "assets/GameConfig.json: _levelsSettings.Scenes[" + std::to_string(i) + "].Scene: ";
    const std::string& scene = levels[i].Scene;
    if (scene.empty()) {
      problems.push_back(where + "no scene is named");
      continue;
    }
    const Resources::SceneFile file = resources.LoadScene(scene);
    // Only the first error is quoted, which relies on a file that is not Ok having at least one.
    if (!file.Ok()) problems.push_back(where + "the level " + Quoted(scene) + " cannot be loaded: " + file.errors.front());
    else if (!LevelCheck::HasStart(file.roots))
      problems.push_back(Shown(scene) + ".json: " + LevelCheck::NO_START + "; it is level " + std::to_string(i + 1) +
                         " of GameConfig");
  }
}

void CheckPlayer(Resources& resources, std::vector<std::string>& problems) {
  const SceneObject* player = resources.FindTemplate("Player");
  if (!player) problems.push_back("templates/Player.json: the player template cannot be loaded");
  else if (!player->GetComponent<PlayerConverter>())
    problems.push_back(resources.TemplateFile("Player") + ": Player: the player template has no PlayerConverter");
}

}  // namespace

std::vector<std::string> PlayCheck::CheckContent(Resources& resources) {
  std::vector<std::string> problems = resources.CheckAll();
  CheckStartup(resources, problems);
  CheckLevels(resources, problems);
  CheckPlayer(resources, problems);
  // A broken file can be reached from the level list as well; it is listed once.
  std::vector<std::string> unique;
  std::set<std::string> seen;
  // The set takes a copy of the text, so moving p afterwards leaves the set intact. The first
  // occurrence keeps its place: A, B, A becomes A, B.
  for (std::string& p : problems)
    if (seen.insert(p).second) unique.push_back(std::move(p));
  return unique;
}
