// The content check of the weapon catalogue: every weapon of the store pages and of the special
// weapons has its three pictures, and every weapon the unlock table gives away is one the player
// can hold (on a store page or among the special weapons).
#include <algorithm>

#include "flow/config.h"
#include "platform/content/resources.h"
#include "platform/quoted.h"
#include "platform/render/texture.h"
#include "progression/game_data_manager.h"

namespace {
void CheckPictures(Resources& resources, const WeaponConfig& weapon, std::vector<std::string>& problems) {
  const struct {
    const char* field;
    const std::string& name;
  } pictures[] = {{"_unLockedSprite", weapon.GetSprite(false)},
                  {"_lockedSprite", weapon.GetSprite(true)},
                  {"nextUnlockWeaponSpriteConture", weapon.NextUnlockWeaponSpriteConture()}};
  const std::string where = resources.AssetFile(weapon.Name()) + ": ";
  for (const auto& p : pictures) {
    if (p.name.empty())
      problems.push_back(where + p.field + ": the weapon " + Quoted(weapon.Name()) + " names no picture");
    else if (!resources.Has(p.name, TypeOf<Texture>()))
      problems.push_back(where + p.field + ": the weapon " + Quoted(weapon.Name()) + " has no picture " + Quoted(p.name) +
                         " (looked for " + Shown(p.name) + ".png; ./dev content bakes the weapon pictures)");
  }
}

void CheckCatalogue(Resources& resources, std::vector<std::string>& problems) {
  if (!resources.Has("GameConfig", TypeOf<GameConfig>())) return;  // reported with the asset itself
  const SceneObject* holder = resources.LoadAsset<GameConfig>("GameConfig")->GameDataManager();
  const GameDataManager* data = holder ? holder->GetComponent<GameDataManager>() : nullptr;
  if (!data) return;
  std::vector<const WeaponConfig*> catalogue;
  auto add = [&](const WeaponConfig* w) {
    if (w && std::find(catalogue.begin(), catalogue.end(), w) == catalogue.end()) catalogue.push_back(w);
  };
  for (const StorePageConfig* page : data->StorePages)
    if (page)
      for (const WeaponConfig* w : page->Weapons()) add(w);
  if (data->SpecialWeaponConfig)
    for (const WeaponConfig* w : data->SpecialWeaponConfig->Weapons()) add(w);
  for (const WeaponConfig* w : catalogue) CheckPictures(resources, *w, problems);

  const std::string where = resources.TemplateFile(holder->Name()) + ": " + holder->Name() + ": GameDataManager: ";
  for (std::size_t i = 0; i < data->spetialWeapon.size(); ++i) {
    const WeaponConfig* w = data->spetialWeapon[i].weaponConfig;
    const std::string field = "spetialWeapon[" + std::to_string(i) + "].weaponConfig: ";
    if (!w) problems.push_back(where + field + "the unlock row names no weapon");
    else if (std::find(catalogue.begin(), catalogue.end(), w) == catalogue.end())
      problems.push_back(where + field + Quoted(w->Name()) + " is on no store page and is no special weapon");
  }
}

const bool registered = (Resources::AddContentCheck(CheckCatalogue), true);
}  // namespace
