/*
 * Changes the profile to match --weapon and --level before play. The weapon comes first because it
 * can be refused; the level is set only after that, so an unknown name leaves the saved level as
 * it was.
 */
#include "app/start_choices.h"

#include <cstdio>

#include "progression/game_data_manager.h"
#include "progression/game_progress.h"
#include "progression/lent_weapon_config.h"
#include "progression/store_page_config.h"
#include "progression/weapon_config.h"

namespace {
std::string CatalogueNames(const GameDataManager& data) {
  std::string names;
  auto add = [&](const std::vector<WeaponConfig*>& weapons) {
    // Null entries are skipped, and the comma goes before each name but the first.
    for (const WeaponConfig* w : weapons)
      if (w) names += (names.empty() ? "" : ", ") + w->Name();
  };
  for (const StorePageConfig* page : data.StorePages)
    if (page) add(page->Weapons());
  if (data.SpecialWeaponConfig) add(data.SpecialWeaponConfig->Weapons());
  return names;
}
}  // namespace

bool ApplyStartChoices(Engine& engine, const Options& options) {
  // Without either option the profile is not even fetched.
  if (!options.startLevel && options.weapon.empty()) return true;
  Profile& profile = *GameProgress::Profile(engine);
  if (!options.weapon.empty()) {
    GameDataManager* data = GameDataManager::Instance(engine);
    WeaponConfig* config = data ? data->GetWeaponConfigByName(options.weapon) : nullptr;
    if (!config) {
      std::fprintf(stderr, "railshot: --weapon: no weapon \"%s\" in the catalogue (%s)\n", options.weapon.c_str(),
                   data ? CatalogueNames(*data).c_str() : "no tuning data");
      return false;
    }
    profile.FullUnlockNewWeapon(*config);
    profile.SetActiveWeapon(config->Name());
  }
  if (options.startLevel) {
    // The option counts from 1 and the index from 0: --level 5 stores 4.
    profile.LevelIndex = *options.startLevel - 1;
    profile.Updated();
  }
  return true;
}
