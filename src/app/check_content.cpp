/*
 * Gathers every problem of the content into one list and turns it into printed lines and an exit
 * code. RunCheckContent starts an Engine on the content folder, takes the problems its Resources
 * find in the files, and lets CheckGameRules append those of the game's own rules to the same
 * vector. The rules load scenes and templates through that engine, so it has to live until they
 * are done.
 */
#include "app/check_content.h"

#include <cstdio>

#include "flow/config.h"
#include "platform/content/resources.h"
#include "platform/engine.h"
#include "progression/game_data_manager.h"
#include "progression/lent_weapon_config.h"
#include "progression/store_page_config.h"
#include "progression/weapon_config.h"
#include "simulation/player_converter.h"
#include "weapons/weapon_model.h"

namespace {
// What the game needs of the content beyond each file being well formed: levels it can load, a
// player, weapons it can hold.
void CheckGameRules(Resources& resources, std::vector<std::string>& problems) {
  // The levels hang on this configuration, so without it the rules stop here, and the player and
  // the weapons are not looked at either.
  const GameConfig* config = resources.LoadAsset<GameConfig>("GameConfig");
  if (!config) {
    problems.push_back("assets/GameConfig.json: the game configuration cannot be loaded");
    return;
  }
  const auto& levels = config->Levels().Scenes;
  // An empty list is one problem but no reason to stop: the loop below runs zero times and the
  // later checks still report.
  if (levels.empty()) problems.push_back("assets/GameConfig.json: _levelsSettings.Scenes: the level list is missing or empty");
  for (std::size_t i = 0; i < levels.size(); ++i) {
    // The index counts from 0 as in the JSON array, so the third level is reported as Scenes[2].
    const std::string where = "assets/GameConfig.json: _levelsSettings.Scenes[" + std::to_string(i) + "].Scene: ";
    const std::string& scene = levels[i].Scene;
    if (scene.empty()) {
      problems.push_back(where + "no scene is named");
      continue;
    }
    const Resources::SceneFile file = resources.LoadScene(scene);
    // Only the first error of a scene is quoted, which gives one line for each level that fails
    // here.
    if (!file.Ok()) problems.push_back(where + "the level \"" + scene + "\" cannot be loaded: " + file.errors.front());
  }

  SceneObject* player = resources.LoadTemplate("Player");
  if (!player) problems.push_back("templates/Player.json: the player template cannot be loaded");
  else if (!player->GetComponent<PlayerConverter>())
    problems.push_back("templates/Player.json: Player: the player template has no PlayerConverter");

  const GameDataManager* data = GameDataManager::Instance();
  // Borrowed pointers from the store pages and the special weapons. Nothing removes duplicates, so
  // a weapon listed on two pages is checked twice.
  std::vector<const WeaponConfig*> weapons;
  for (const StorePageConfig* page : data->StorePages)
    if (page) weapons.insert(weapons.end(), page->Weapons().begin(), page->Weapons().end());
  if (data->SpecialWeaponConfig)
    weapons.insert(weapons.end(), data->SpecialWeaponConfig->Weapons().begin(), data->SpecialWeaponConfig->Weapons().end());
  for (const WeaponConfig* weapon : weapons) {
    if (!weapon) continue;
    // The component is looked for on the template itself, and the template's name is read only
    // once it is known not to be null.
    const SceneObject* model = weapon->Template();
    const std::string where = "weapon \"" + weapon->Name() + "\": _template: ";
    if (!model) problems.push_back(where + "no template is named");
    else if (!model->GetComponent<WeaponModel>())
      problems.push_back(where + "the template \"" + model->Name() + "\" has no WeaponModel on its root");
  }
}
}  // namespace

int RunCheckContent(const Options& options) {
  EngineSettings settings;
  settings.contentDir = options.contentDir;
  Engine engine(settings);
  std::vector<std::string> problems = engine.GetResources().CheckAll();
  CheckGameRules(engine.GetResources(), problems);
  for (const std::string& p : problems) std::printf("%s\n", p.c_str());
  // The code is 0 or 1 whatever the count, so a script can test it directly; the count stands only
  // in the text, as "1 problem in" or "3 problems in".
  if (problems.empty()) {
    std::printf("content OK: %s\n", engine.GetResources().ContentDir().string().c_str());
    return 0;
  }
  std::printf("%zu problem%s in %s\n", problems.size(), problems.size() == 1 ? "" : "s",
              engine.GetResources().ContentDir().string().c_str());
  return 1;
}
